// The result window's endings against a scripted advertiser: one final ending per opening, the video's reward paid
// once, a closed video opening the choice again, and the hangar asked for once.
#include "ResultWindowFixture.h"

#include "engine/core/Find.h"
#include "game/interface/AnimatedButton.h"
#include "game/services/IKorvalde.h"
#include "game/services/KorvaldeLocator.h"
#include "game/services/KorvaldePlugin.h"

#include <gtest/gtest.h>

namespace {

using engine::AdAnswer;
using engine::AdOutcome;

// Opens the result window, presses its reward fields, lets the scripted advertiser answer, and
// compares the player's amounts with those noted at the opening.
class ResultEndingsTest : public testsupport::ResultWindowTest {
protected:
    // A player past the tutorial, offered the video, after a battle of 200 score and 20 silver.
    GameWonWindow& Opened(bool premium = false) {
        // The tutorial step and premium are set before the match ends and the window opens, so
        // they are in force when it decides which rewards to offer.
        SetTutorialStep(13);
        if (premium) StaticData::SetPremium(3600.0f);
        EndedMatch(200.0f, 20.0f);
        GameWonWindow& window = Open(true);
        // Noted after the opening, so the tests measure only what the chosen ending adds and not
        // what the match itself paid.
        money = Amount(Param::Money);
        experience = Amount(Param::Experience);
        return window;
    }
    // Clicks the button even when it is inactive, so repeated taps reach the window's own handling
    // instead of being lost in the helper.
    static void Press(const engine::Ref<GameWonRewardField>& field) {
        field->GetNode()->GetComponentInChildren<AnimatedButton>(true)->Click();
    }
    // After the ending has run its course: the hand-over and the hangar, asked for once.
    void ExpectLeftOnce(GameWonWindow& window) {
        EXPECT_TRUE(window.HandedOver());
        EXPECT_TRUE(LeftForHangar());
        // Puts the scene name back, so that a second request for the hangar would show up as a
        // change. Each way of ending is then called once more, and the 3 seconds leave time for a
        // delayed hand-over. Call this only after the first ending has finished.
        StaticData::CurrentScene = "Battle";
        window.Hide();
        window.NoBonus();
        window.GetPremium();
        window.AdShowed();
        Rt().RunForReal(3.0f);
        EXPECT_EQ(StaticData::CurrentScene, "Battle") << "the hangar is asked for once";
    }
    float money = 0.0f;
    float experience = 0.0f;
};

TEST_F(ResultEndingsTest, ThePlainRewardPaysNothingMoreAndLeavesOnce) {
    GameWonWindow& window = Opened();
    ASSERT_TRUE(Shown(window.RightReward));
    Press(window.LeftReward);
    // The first press settles the ending, so neither the same button again nor the video button
    // may have any effect.
    Press(window.LeftReward);
    Press(window.RightReward);
    EXPECT_TRUE(window.Ended());
    EXPECT_TRUE(Ads().History().empty()) << "no video after the plain reward";
    // The hand-over is due at 0.5 + 1 = 1.5 seconds: 1.4 is just before it, and the next 0.3 bring
    // the total to 1.7.
    Rt().RunForReal(1.4f);
    EXPECT_FALSE(window.HandedOver()) << "the field slides in for 0.5 s, then a second passes";
    Rt().RunForReal(0.3f);
    // The chosen field has slid to the middle of the window.
    EXPECT_NEAR(window.LeftReward->GetNode()->Position().x, window.GetNode()->Position().x, 0.5f);
    EXPECT_EQ(Amount(Param::Money), money);
    EXPECT_EQ(Amount(Param::Experience), experience);
    ExpectLeftOnce(window);
}

TEST_F(ResultEndingsTest, AGrantedVideoPaysFiveTimesOnce) {
    GameWonWindow& window = Opened();
    // The answer has to be queued before the press, which asks for the video at once. The result
    // arrives after 3 seconds, inside the 3.5 run below.
    Ads().ScriptNext(AdAnswer{AdOutcome::Completed, 3.0f});
    Press(window.RightReward);
    // Taps while the video comes up change nothing.
    Press(window.RightReward);
    Press(window.LeftReward);
    EXPECT_EQ(Ads().History().size(), 1u);
    EXPECT_EQ(Ads().History()[0].placement, "REWARD_01");
    // While the video is pending, getReward is set but the ending is not yet final. This state
    // holds off further taps and can still be undone.
    EXPECT_TRUE(window.getReward());
    EXPECT_FALSE(window.Ended());
    Rt().RunForReal(3.5f);
    EXPECT_TRUE(window.rewardVideoShowed());
    EXPECT_TRUE(window.Ended());
    // The match reward was paid before the baseline was noted, so the video adds the other four
    // parts. With an adMoney of 20 it would add 80, making 100 in all.
    EXPECT_FLOAT_EQ(Amount(Param::Money) - money, window.adMoney() * 4.0f);
    EXPECT_FLOAT_EQ(Amount(Param::Experience) - experience, window.adExp() * 4.0f);
    // A second grant, as a confused advertiser might send, pays nothing.
    window.AdShowed();
    window.RewardVideoClosed();
    EXPECT_FLOAT_EQ(Amount(Param::Money) - money, window.adMoney() * 4.0f);
    Rt().RunForReal(2.0f);
    EXPECT_NEAR(window.RightReward->GetNode()->Position().x, window.GetNode()->Position().x, 0.5f);
    ExpectLeftOnce(window);
    // Checked again because ExpectLeftOnce calls the premium and video endings once more, and
    // those must not pay either.
    EXPECT_FLOAT_EQ(Amount(Param::Money) - money, window.adMoney() * 4.0f);
}

TEST_F(ResultEndingsTest, AClosedOrUnfilledVideoOpensTheChoiceAgain) {
    for (AdOutcome outcome : {AdOutcome::Skipped, AdOutcome::Failed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // The first round opens the window and the second reuses it, so one window has to survive
        // a skipped and then an unfilled video.
        GameWonWindow& window = GameWonWindow::instance ? *GameWonWindow::instance.Get() : Opened();
        Ads().ScriptNext(AdAnswer{outcome, 1.0f});
        Press(window.RightReward);
        EXPECT_TRUE(window.getReward());
        Rt().RunForReal(1.5f);
        EXPECT_FALSE(window.getReward()) << "both buttons work again";
        EXPECT_FALSE(window.Ended());
        EXPECT_EQ(Amount(Param::Money), money);
    }
    GameWonWindow& window = *GameWonWindow::instance.Get();
    // Then the player watches to the end after all.
    Ads().ScriptNext(AdAnswer{AdOutcome::Completed, 1.0f});
    Press(window.RightReward);
    Rt().RunForReal(1.5f);
    // Two failed attempts went before, yet the reward is paid exactly once.
    EXPECT_FLOAT_EQ(Amount(Param::Money) - money, window.adMoney() * 4.0f);
    Rt().RunForReal(2.0f);
    ExpectLeftOnce(window);
}

TEST_F(ResultEndingsTest, ThePlainRewardStaysOpenAfterAClosedVideo) {
    GameWonWindow& window = Opened();
    Ads().ScriptNext(AdAnswer{AdOutcome::Skipped, 0.5f});
    Press(window.RightReward);
    Rt().RunForReal(1.0f);
    // The skipped video has released the choice, so the plain reward can now become the final
    // ending.
    Press(window.LeftReward);
    EXPECT_TRUE(window.Ended());
    Rt().RunForReal(2.0f);
    EXPECT_FALSE(window.rewardVideoShowed());
    EXPECT_EQ(Amount(Param::Money), money);
    ExpectLeftOnce(window);
}

TEST_F(ResultEndingsTest, PremiumDoublesOnceAndHandsOverTwiceTheExperience) {
    GameWonWindow& window = Opened(true);
    ASSERT_TRUE(Shown(window.PremiumReward));
    EXPECT_EQ(window.PremiumReward->money(), window.rewardMoney() * 2);
    Press(window.PremiumReward);
    Press(window.PremiumReward);
    // Premium doubles the reward by adding it once more to what was already paid, and the second
    // press adds nothing.
    EXPECT_FLOAT_EQ(Amount(Param::Money) - money, window.adMoney());
    EXPECT_FLOAT_EQ(Amount(Param::Experience) - experience, window.adExp());
    // Premium hands over between 0.9 and 1.2 seconds after the press, sooner than the plain
    // reward's 1.5.
    Rt().RunForReal(0.9f);
    EXPECT_FALSE(window.HandedOver());
    Rt().RunForReal(0.3f);
    ExpectLeftOnce(window);
    EXPECT_FLOAT_EQ(Amount(Param::Money) - money, window.adMoney());
}

TEST_F(ResultEndingsTest, TheAdvertisingLayerIsOnePluginPerSceneAndReportsASkip) {
    // The first call may create the plugin; the second must return the same one, and the scene
    // search, which includes inactive objects, must find no other.
    Korvalde::IKorvalde* layer = Korvalde::KorvaldeLocator::getPlugin();
    EXPECT_EQ(Korvalde::KorvaldeLocator::getPlugin(), layer);
    EXPECT_EQ(engine::FindObjectsOfType<Korvalde::KorvaldePlugin>(true).size(), 1u);
    EXPECT_FALSE(layer->IsRewardedVideoShowing());
    int granted = 0;
    int closed = 0;
    Ads().ScriptNext(AdAnswer{AdOutcome::Skipped, 0.5f});
    layer->ShowRewardedVideoAd([&granted] { ++granted; }, [&closed] { ++closed; });
    Rt().RunForReal(1.0f);
    // A skip calls the closed callback and not the granted one, so a caller can tell the two
    // outcomes apart.
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "User skip"));
    // Without callbacks a video only plays.
    layer->ShowRewardedVideoAd({}, {});
    // No answer is scripted for this video, so it plays with the advertiser's default; the history
    // still records it as the second request.
    Rt().RunForReal(4.0f);
    EXPECT_EQ(Ads().History().size(), 2u);
}

}  // namespace
