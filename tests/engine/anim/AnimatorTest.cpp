/*
 * Tests how an animator plays states made of clips: where playback stands, which clips are read
 * back and which events fire. The tests share one controller and one fixture, whose listener
 * collects event names in order while the clock moves in steps of 0.1 s. Playback position is
 * checked as normalized time, where 1 is one full length of the state. Several expected values
 * depend on the clip lengths, event times and speeds in the controller, so a change there must be
 * carried through to the tests.
 */
#include "EngineFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Each state has a name, its clips and a speed; each clip has a length, a loop flag and timed
// events. Pulse differs from the others in having two clips and a speed of 2.
AnimatorController PopupController() {
    AnimatorController c;
    c.states = {
        {"default", {{"Idle", 1.0f, true, {}}}, 1.0f},
        {"PopupShow", {{"PopupShow", 0.4f, false, {{0.4f, "shown"}}}}, 1.0f},
        {"PopupHide", {{"PopupHide", 0.6f, false, {{0.0f, "hiding"}, {0.6f, "hidden"}}}}, 1.0f},
        {"Pulse", {{"Pulse", 0.5f, true, {{0.0f, "beat"}, {0.5f, "end"}}}, {"Glow", 2.0f, true, {}}}, 2.0f},
    };
    c.defaultState = "default";
    return c;
}

class AnimatorTest : public testsupport::EngineTest {
protected:
    Animator* animator = Node::Create("panel")->AddComponent<Animator>(PopupController());
    std::vector<std::string> events;

    AnimatorTest() {
        animator->AddEventListener([this](const AnimationEvent& e) { events.push_back(e.name); });
    }
    // Rounds to whole ticks of 0.1 s: 0.5 gives 5 ticks, and 0.12 gives just one.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i)
            Rt().Tick(0.1f);
    }
    // Returns 0 when the current state on layer 0 has no clip of that name, which the tests use to
    // show its absence.
    float ClipLength(const std::string& name) const {
        for (const AnimatorClipInfo& info : animator->GetCurrentAnimatorClipInfo(0))
            if (info.clip.name == name) return info.clip.length;
        return 0;
    }
};

TEST_F(AnimatorTest, EntersItsDefaultStateWhenItWakes) {
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("default"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
    // The default state is 1 s long, so 1.5 s reads as 1.5: normalized time counts on across loops
    // and does not wrap to 0.5.
    Seconds(1.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, ClipsOfAPlayedStateReadBackAtOnce) {
    animator->Play("PopupHide");
    EXPECT_FLOAT_EQ(ClipLength("PopupHide"), 0.6f);
    EXPECT_FLOAT_EQ(ClipLength("PopupShow"), 0.0f) << "only the current state's clips";
    animator->Play("Pulse", 0, 0.0f);
    ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 2u);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[1].clip.name, "Glow");
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(1).empty());
}

TEST_F(AnimatorTest, PlayStartsAtTheGivenTimeOrKeepsARunningState) {
    animator->Play("PopupHide", -1, 0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5f);
    // One tick of 0.1 s on a 0.6 s clip adds about 0.167, giving roughly 0.667.
    Seconds(0.12f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f + 0.1f / 0.6f, 1e-4f);
    animator->Play("PopupHide");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f + 0.1f / 0.6f, 1e-4f)
        << "playing the current state again without a time leaves it running";
    // An explicit time restarts even the state that is already playing.
    animator->Play("PopupHide", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, UnknownStateOrLayerWarnsAndChangesNothing) {
    animator->Play("Missing");
    animator->Play("PopupShow", 2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("default"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator panel: no state \"Missing\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator panel: no layer 2"));
}

TEST_F(AnimatorTest, GameOrRealTimeAtTimeScaleZero) {
    struct Case {
        UpdateMode mode;
        float expected;
    };
    // PopupShow lasts 0.4 s, so two ticks move it to 0.5 on real time, while game time stands
    // still at scale 0.
    for (Case c : {Case{UpdateMode::GameTime, 0.0f}, Case{UpdateMode::RealTime, 0.5f}}) {
        SCOPED_TRACE(c.mode == UpdateMode::RealTime ? "real time" : "game time");
        animator->SetUpdateMode(c.mode);
        animator->Play("PopupShow", 0, 0.0f);
        Time::SetTimeScale(0.0f);
        Seconds(0.2f);
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, c.expected, 1e-4f);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(AnimatorTest, SpeedsMultiply) {
    animator->SetSpeed(0.5f);
    animator->Play("Pulse", 0, 0.0f);  // the state itself runs at 2
    // The speeds 0.5 and 2 cancel out, so 0.2 s of a 0.5 s length gives 0.4. That length is the
    // first clip's; the 2 s of Glow would give 0.1.
    Seconds(0.2f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, EventsFireAsPlaybackPassesThemIncludingTheEnd) {
    animator->Play("PopupHide");
    Rt().Tick(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"hiding"})) << "an event at 0 fires on the first step";
    // Brings playback to 0.5 s, still short of "hidden" at 0.6; the next tick reaches it.
    Seconds(0.4f);
    EXPECT_EQ(events.size(), 1u);
    Seconds(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"hiding", "hidden"}));
    // Normalized time runs on past 1 after the clip has ended, without firing its events again.
    Seconds(1.0f);
    EXPECT_EQ(events.size(), 2u) << "a one-shot state holds at its end";
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, LoopingStateRepeatsItsEventsEveryLoop) {
    animator->Play("Pulse", 0, 0.0f);  // 0.5 s clip at speed 2: a loop every 0.25 s
    Seconds(0.5f);
    // Half a second covers two loops. The end of one loop and the beat of the next fall on the
    // same moment, in that order, so the fifth event is the beat that opens the third loop.
    EXPECT_EQ(events, (std::vector<std::string>{"beat", "end", "beat", "end", "beat"}));
}

TEST_F(AnimatorTest, AHandlerThatPlaysAnotherStateEndsTheOldStatesEvents) {
    animator->AddEventListener([this](const AnimationEvent& e) {
        if (e.name == "beat") animator->Play("PopupShow", 0, 0.0f);
    });
    animator->Play("Pulse", 0, 0.0f);
    // One tick covers 0.6 s of clip time at speed 2. The handler switches state on the first beat,
    // so the two Pulse events still due in this tick are dropped, and "shown" at 0.4 s is not
    // reached.
    Rt().Tick(0.3f);  // passes beat, end and the next beat of Pulse
    EXPECT_EQ(events, (std::vector<std::string>{"beat"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("PopupShow"));
}

TEST_F(AnimatorTest, ACopyStartsAfreshWithTheSameSetUp) {
    animator->SetUpdateMode(UpdateMode::RealTime);
    animator->Play("PopupHide");
    Node* copy = Instantiate(animator->GetNode());
    auto* other = copy->GetComponent<Animator>();
    EXPECT_TRUE(other->GetCurrentAnimatorStateInfo().IsName("default"));
    EXPECT_EQ(other->GetUpdateMode(), UpdateMode::RealTime);
    // With the original gone, an event recorded after the clear could come only from the copy. The
    // copy then plays past 0.4 s, where "shown" would be noted if the listener had been copied.
    Destroy(animator->GetNode());
    Frames(1);
    events.clear();
    other->Play("PopupShow", 0, 0.0f);
    Seconds(0.5f);
    EXPECT_TRUE(events.empty()) << "listeners added by code stay with the original";
}

TEST_F(AnimatorTest, InactiveAnimatorKeepsItsStateAndDoesNotAdvance) {
    animator->Play("PopupShow", 0, 0.0f);
    animator->GetNode()->SetActive(false);
    Seconds(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("PopupShow"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    animator->GetNode()->SetActive(true);
    // Only these 0.2 s count: 0.2 of 0.4 s is 0.5. Counting the inactive 0.3 s as well would give
    // 1.25.
    Seconds(0.2f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
}

}  // namespace
