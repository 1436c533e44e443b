// The pause window: continue, restart with the scoreboard kept, leave for the hangar, the quality window and
// back, and the match end closing it.
#include "ResultWindowFixture.h"

#include "game/content/ProfileTemplates.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/interface/AnimatedButton.h"
#include "game/shared/QualityWindow.h"

#include <gtest/gtest.h>

namespace {

using Score = DeathmatchStatistics::StatParamType;

// Opens the pause window over a match prepared by the fixture and presses its buttons by node
// name.
class PauseWindowTest : public testsupport::ResultWindowTest {
protected:
    PauseWindow& Paused() {
        PauseWindow::Show(controller);
        // Runs on real time so that the opening animation is over before a test looks at the
        // window or presses anything.
        Rt().RunForReal(0.5f);
        return *PauseWindow::instance.Get();
    }
    // Takes the first button with this node name, hidden ones included, so a press also works on a
    // window that is already closing. FAIL returns from this helper only; the calling test is
    // marked failed but goes on.
    static void Press(PauseWindow& window, const std::string& button) {
        for (AnimatedButton* candidate : window.GetNode()->GetComponentsInChildren<AnimatedButton>(true))
            if (candidate->GetNode()->Name() == button) return candidate->Click();
        FAIL() << "no button " << button;
    }
};

TEST_F(PauseWindowTest, ContinueHidesTheWindowAndTheBattleGoesOn) {
    EndedMatch(120.0f);
    // EndedMatch supplies the scores; the flag is then set so that the window opens over a match
    // that counts as running.
    GameController::isGame = true;
    PauseWindow& window = Paused();
    EXPECT_TRUE(PauseWindow::IsActive());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the pause window does not stop game time";
    EXPECT_FALSE(window.TestObject->ActiveSelf());
    EXPECT_FALSE(window.testBotParams->GetNode()->Parent()->ActiveSelf());
    Press(window, "PlayButton");
    EXPECT_FALSE(PauseWindow::IsActive());
    // The window stops counting as active at the press, but its node is switched off only after
    // the hiding animation.
    Rt().RunForReal(0.5f);
    EXPECT_FALSE(window.GetNode()->ActiveSelf());
    EXPECT_TRUE(GameController::isGame);
}

TEST_F(PauseWindowTest, RetryRestartsTheMatchAndKeepsTheScoreboard) {
    EndedMatch(120.0f);
    GameController::isGame = true;
    // Taken before the press, to tell the counter of the restarted match from the one in use until
    // then.
    const auto counters = GameController::GameStatsCounter;
    const float starts = PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchStart);
    Press(Paused(), "RetryButton");
    EXPECT_FALSE(PauseWindow::IsActive());
    EXPECT_TRUE(GameController::isGame);
    EXPECT_NE(GameController::GameStatsCounter, counters) << "the restart counts from zero";
    EXPECT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchStart), starts + 1.0f);
    // The 120 points given by EndedMatch are still there, although the match counter was replaced.
    EXPECT_FLOAT_EQ(DeathmatchStatistics::GetValue(player, Score::Score), 120.0f);
}

TEST_F(PauseWindowTest, HomeWritesTheMedalsOnceAndLeavesWithoutAResult) {
    EndedMatch(120.0f);
    GameController::isGame = true;
    FightMedals::CreateIn(engine::ui::RectTransform::Create("Display")->GetNode());
    // Gives the new medal display a frame to start before a medal is shown on it.
    Frames(1);
    FightMedals::Show(FightMedals::MedalType::DoubleKill, "20");
    const float money = Amount(Param::Money);
    PauseWindow& window = Paused();
    Press(window, "HomeButton");
    // The second press must not write the medals again; the count below would then be 2.
    Press(window, "HomeButton");
    EXPECT_TRUE(LeftForHangar());
    EXPECT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DoubleKill), 1.0f);
    EXPECT_FALSE(GameWonWindow::LastShown.has_value());
    EXPECT_FALSE(GameWonWindow::instance);
    EXPECT_EQ(Amount(Param::Money), money) << "no match-end silver";
}

TEST_F(PauseWindowTest, TheQualityWindowsCloseBringsThePauseWindowBack) {
    EndedMatch(0.0f);
    PauseWindow& window = Paused();
    // Registered before the press, because the quality window has to exist as soon as the press
    // returns.
    Korvalde::Content::RegisterProfileTemplates(engine::Resources::Get());
    Press(window, "QualityButton");
    EXPECT_FALSE(window.GetNode()->ActiveSelf()) << "the quality window takes the screen";
    ASSERT_TRUE(QualityWindow::Instance());
    QualityWindow::Instance()->Back();
    Rt().RunForReal(0.5f);
    EXPECT_TRUE(PauseWindow::IsActive());
    // The scale shows that the window has really grown back to full size, beyond merely being
    // flagged as active.
    EXPECT_FLOAT_EQ(window.animator->MovingPart()->LocalScale().x, 1.0f);
}

TEST_F(PauseWindowTest, TheMatchEndClosesAnOpenPauseWindow) {
    EndedMatch(0.0f);
    Paused();
    // Without an open window here, the last check would pass without proving anything.
    ASSERT_TRUE(PauseWindow::IsActive());
    DeathmatchStatistics::ShowResult();
    EXPECT_FALSE(PauseWindow::IsActive());
}

}  // namespace
