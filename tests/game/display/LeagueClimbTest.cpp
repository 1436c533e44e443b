// The weekly league window after a battle: when it climbs, how long the climb takes, how the places are
// renumbered, and when it hands on at once.
#include "ResultWindowFixture.h"

#include "engine/ui/Text.h"
#include "game/shared/LeaderboardPlayer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class LeagueClimbTest : public testsupport::ResultWindowTest {
protected:
    // Five players of 500, 400, 300, 200 and 100 weekly experience, from `firstPlace` on; the player is fifth.
    void Table(int32_t playerPlace = 5, int32_t firstPlace = 1) {
        SignIn("me");
        std::vector<LeaderboardWindow::WeekLeagueRow> rows;
        const int32_t exp[] = {500, 400, 300, 200, 100};
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t place = i + firstPlace;
            rows.push_back(LeagueRow(place == playerPlace ? "me" : "other" + std::to_string(place), place, exp[i]));
        }
        LeaderboardWindow::SetWeekLeague(rows);
    }
    // Shows the climb and returns the real time at which the continuation ran, if it ran within `seconds`.
    std::optional<float> Climb(float expGain, float seconds = 8.0f) {
        const float start = engine::Time::UnscaledTime();
        std::optional<float> done;
        FightUI::WeekLeagueWindow::Show(expGain, [&done, start] { done = engine::Time::UnscaledTime() - start; });
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !done; ++i)
            Rt().RunFrames(1);
        return done;
    }
    static FightUI::WeekLeagueWindow& Window() { return *FightUI::WeekLeagueWindow::instance.Get(); }
    static std::string Place(size_t row) { return Window().Rows()[row]->place->GetText(); }
};

TEST_F(LeagueClimbTest, TheClimbTakesLongerForMoreRowsUpToTwoAndAHalfSeconds) {
    struct Case {
        float expGain;
        float climb;
    };
    // 100 + gain against the rows above: past one, two, four rows.
    for (const Case c : {Case{150.0f, 1.0f}, Case{250.0f, 2.0f}, Case{1000.0f, 2.5f}}) {
        SCOPED_TRACE(c.expGain);
        if (FightUI::WeekLeagueWindow* old = FightUI::WeekLeagueWindow::instance.Get()) engine::Destroy(old->GetNode());
        Frames(1);
        ASSERT_FALSE(FightUI::WeekLeagueWindow::showing);
        Table();
        const float showTime = 0.3f;
        const std::optional<float> done = Climb(c.expGain);
        ASSERT_TRUE(done.has_value());
        EXPECT_TRUE(FightUI::WeekLeagueWindow::showing);
        // The show, a pause, the swell, the climb, the shrink and a last pause.
        EXPECT_NEAR(*done, showTime + 1.0f + 0.5f + c.climb + 0.5f + 1.0f, 0.1f);
    }
}

TEST_F(LeagueClimbTest, ThePlayerTakesThePassedPlaceAndThePassedRowsMoveDown) {
    // A slice of the league from place 11: the places are the rows' own, not their positions.
    Table(15, 11);
    ASSERT_TRUE(Climb(250.0f).has_value());
    FightUI::WeekLeagueWindow& window = Window();
    LeaderboardPlayer* player = window.playerRow();
    ASSERT_EQ(player, window.Rows()[4].Get());
    EXPECT_EQ(player->place->GetText(), "13");
    EXPECT_EQ(player->exp->GetText(), "350");
    EXPECT_EQ(player->name->GetText(), "me");
    EXPECT_EQ(Place(2), "14");
    EXPECT_EQ(Place(3), "15");
    EXPECT_EQ(Place(1), "12");
    EXPECT_FLOAT_EQ(player->GetNode()->LocalPosition().y, -2.5f * 70.0f);
    EXPECT_FLOAT_EQ(window.Rows()[2]->GetNode()->LocalPosition().y, -3.5f * 70.0f);
    EXPECT_FLOAT_EQ(player->GetNode()->LocalScale().x, 1.0f);
    EXPECT_EQ(window.playerBorder->Parent(), player->GetNode());
    // The list keeps the player's row in the middle, but never scrolls above its top.
    const float half = window.viewport->Size().y * 0.5f;
    EXPECT_FLOAT_EQ(window.content->AnchoredPosition().y, std::max(0.0f, 2.5f * 70.0f - half));
}

TEST_F(LeagueClimbTest, NoClimbHandsOnAtOnceAndShowsNothing) {
    struct Case {
        const char* what;
        bool table;
        int32_t playerPlace;
        float expGain;
    };
    for (const Case c : {Case{"no table", false, 5, 500.0f}, Case{"first place", true, 1, 500.0f},
                         Case{"level with the row above", true, 5, 100.0f}}) {
        SCOPED_TRACE(c.what);
        LeaderboardWindow::SetWeekLeague({});
        if (c.table) Table(c.playerPlace);
        int calls = 0;
        FightUI::WeekLeagueWindow::Show(c.expGain, [&calls] { ++calls; });
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(FightUI::WeekLeagueWindow::showing);
        EXPECT_FALSE(FightUI::WeekLeagueWindow::instance);
    }
}

TEST_F(LeagueClimbTest, ASecondCallWhileTheClimbRunsIsIgnoredAndItsContinuationNeverRuns) {
    Table();
    int first = 0;
    int second = 0;
    FightUI::WeekLeagueWindow::Show(250.0f, [&first] { ++first; });
    Rt().RunForReal(1.0f);
    FightUI::WeekLeagueWindow::Show(250.0f, [&second] { ++second; });
    Rt().RunForReal(8.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(LeagueClimbTest, AfterAWatchedVideoTheClimbCountsTwiceTheBattlesExperience) {
    // 100 this week plus the battle's 200: only twice the battle lifts the player past 400.
    SignIn("me");
    LeaderboardWindow::SetWeekLeague({LeagueRow("other", 1, 400), LeagueRow("me", 2, 100)});
    SetTutorialStep(13);
    EndedMatch(200.0f);
    GameWonWindow& window = Open(true);
    Ads().ScriptNext(engine::AdAnswer{engine::AdOutcome::Completed, 1.0f});
    window.WithBonus();
    Rt().RunForReal(3.0f);
    ASSERT_TRUE(window.HandedOver());
    EXPECT_TRUE(FightUI::WeekLeagueWindow::showing);
    EXPECT_FALSE(LeftForHangar()) << "the climb runs first";
    EXPECT_EQ(Window().playerRow()->exp->GetText(), "500");
    Rt().RunForReal(6.0f);
    EXPECT_TRUE(LeftForHangar());
}

}  // namespace
