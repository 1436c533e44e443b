/*
 * Requests rewarded videos and interstitials with preset answers and checks when the callbacks and
 * focus changes arrive. Result callbacks and a focus-watching component append to the same list of
 * strings, so one comparison proves the order across both sources. A test queues answers or sets
 * the default, asks for an advert, advances frames or real time, and then takes the list, which
 * empties it for the next step.
 */
#include "EngineFixture.h"

#include "engine/core/Node.h"
#include "engine/platform/AdvertisingService.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Points at the running fixture's list, since the engine creates the watcher component and nothing
// hands it the fixture. It is set only between the fixture's constructor and destructor.
std::vector<std::string>* journal = nullptr;

struct FocusWatcher : Component {
    void OnFocus(bool focused) override { journal->push_back(focused ? "focus" : "blur"); }
};

class AdvertisingServiceTest : public testsupport::EngineTest {
protected:
    AdvertisingServiceTest() {
        journal = &events;
        Node::Create("watcher")->AddComponent<FocusWatcher>();
    }
    ~AdvertisingServiceTest() override { journal = nullptr; }
    AdvertisingService& Ads() { return AdvertisingService::Get(); }
    void ShowVideo() {
        Ads().ShowRewardedVideo(
            "REWARD_01",
            [this](bool rewarded) {
                // The focus state is sampled inside the callback, which shows whether the reward
                // came before or after the game got its focus back.
                events.push_back(std::string(rewarded ? "granted" : "not granted") +
                                 (Application::IsFocused() ? " in focus" : " in background"));
            },
            [this] { events.push_back("skipped"); });
    }
    // The exchange hands over what was recorded and leaves an empty list, so each check sees only
    // what happened since the previous one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

TEST_F(AdvertisingServiceTest, RewardedVideoTakesFocusForItsLengthOnRealTimeAndGrantsBeforeFocusReturns) {
    Ads().SetDefaultAnswer({AdOutcome::Completed, 2.0f});
    Time::SetTimeScale(0);  // a paused game still sees its videos through
    ShowVideo();
    EXPECT_TRUE(Ads().IsShowing());
    EXPECT_TRUE(Take().empty()) << "nothing happens inside the call";
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"blur"}));
    EXPECT_FALSE(Application::IsFocused());
    // After 1.9 of the 2 seconds the video must still be up; the next 0.2 bring the total to 2.1
    // and end it.
    Rt().RunForReal(1.9f, 0.1f);
    EXPECT_TRUE(Ads().IsShowing());
    EXPECT_TRUE(Take().empty());
    Rt().RunForReal(0.2f, 0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"granted in background", "focus"}));
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_TRUE(Application::IsFocused());
    ASSERT_EQ(Ads().History().size(), 1u);
    EXPECT_EQ(Ads().History()[0].placement, "REWARD_01");
    EXPECT_TRUE(Ads().History()[0].finished);
}

TEST_F(AdvertisingServiceTest, ScriptedAnswersAreUsedOnePerCallInOrder) {
    Ads().ScriptNext({AdOutcome::Skipped, 0.5f});
    Ads().ScriptNext({AdOutcome::Failed, 5.0f});
    Ads().ScriptNext({AdOutcome::Completed, 0.0f});

    ShowVideo();
    Rt().RunForReal(1.0f, 0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"blur", "skipped", "focus"}));

    ShowVideo();
    // One frame is enough although the scripted answer carries a length of 5 seconds: a failure is
    // reported without waiting it out, and no blur is recorded.
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"not granted in focus"})) << "a failure never leaves the game";
    EXPECT_FALSE(Ads().IsShowing());

    ShowVideo();
    // With a length of zero, the blur, the reward and the returning focus all fall within a single
    // frame.
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"blur", "granted in background", "focus"}));

    ShowVideo();  // the script is used up: the default answer
    Rt().RunForReal(Ads().DefaultAnswer().length + 0.2f, 0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"blur", "granted in background", "focus"}));
}

TEST_F(AdvertisingServiceTest, OneAdvertAtATimeAndInterstitialsCloseWhateverHappens) {
    Ads().SetDefaultAnswer({AdOutcome::Completed, 1.0f});
    int closed = 0;
    Ads().ShowInterstitial("inter_aab", [&] { ++closed; });
    ShowVideo();  // while the interstitial shows
    Frames(1);
    // The refused video is reported ahead of the blur of the interstitial that was requested
    // first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"not granted in focus", "blur"}));
    Rt().RunForReal(1.1f, 0.1f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"focus"}));

    Ads().ScriptNext({AdOutcome::Failed, 0});
    Ads().ShowInterstitial("inter_aab", [&] { ++closed; });
    Ads().ShowInterstitial("inter_aab");  // no callback at all
    Rt().RunForReal(1.1f, 0.1f);
    EXPECT_EQ(closed, 2);

    const auto& h = Ads().History();
    // Refused requests enter the history too: the shown interstitial, the refused video, the
    // scripted failure and the call refused behind it make four.
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].format, AdFormat::Interstitial);
    EXPECT_EQ(h[1].format, AdFormat::RewardedVideo);
    EXPECT_EQ(h[1].outcome, AdOutcome::Failed);
    EXPECT_EQ(h[2].outcome, AdOutcome::Failed);
    EXPECT_EQ(h[3].outcome, AdOutcome::Failed) << "refused while the failing one was still pending";
}

}  // namespace
