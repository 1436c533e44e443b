/*
 * Checks how a league result moves a player and what it pays. A test league table is written
 * before each test; LeagueAfter turns the league played and the result row into the new league,
 * and ResultRewards looks up the prize there.
 */
#include "GameDataFixture.h"
#include "game/core/server/ServerLeague.h"

#include <vector>

namespace {

using Param = PlayerInfo::Param;

class ServerLeagueTest : public testsupport::GameDataTest {
protected:
    ServerLeagueTest() {
        // Three leagues whose rows differ everywhere, so a prize taken from the wrong league or row shows.
        WriteAsset("LeagueList", R"({
          "Leagues": [{"Name": "low", "ID": 0}, {"Name": "mid", "ID": 1}, {"Name": "top", "ID": 2}],
          "LeaguesRewards": [
            {"LeagueID": 0, "Rewards": [{"Rewards": [{"Type": "Money", "Value": 1}]},
                                        {"Rewards": [{"Type": "Money", "Value": 2}]},
                                        {"Rewards": [{"Type": "Money", "Value": 3}]}]},
            {"LeagueID": 1, "Rewards": [{"Rewards": [{"Type": "Money", "Value": 10}]},
                                        {"Rewards": [{"Type": "Money", "Value": 20}]},
                                        {"Rewards": [{"Type": "Money", "Value": 30}]}]},
            {"LeagueID": 2, "Rewards": [{"Rewards": [{"Type": "Money", "Value": 100}]},
                                        {"Rewards": [{"Type": "Money", "Value": 200}]},
                                        {"Rewards": [{"Type": "PremiumMoney", "Value": 300}]}]}]})");
    }
};

TEST_F(ServerLeagueTest, AResultMovesOneLeagueAndTheEndsHoldTheirPlayers) {
    struct Case {
        int32_t played, reward, after;
    };
    // The result moves the player by one league at most and is clamped to 0 and 2: promotion from
    // 2 stays at 2, demotion from 0 stays at 0.
    const Case cases[] = {
        {0, ServerLeague::Promoted, 1}, {1, ServerLeague::Promoted, 2}, {2, ServerLeague::Promoted, 2},
        {1, ServerLeague::Stayed, 1},   {2, ServerLeague::Demoted, 1},  {0, ServerLeague::Demoted, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerLeague::LeagueAfter(c.played, c.reward), c.after) << c.played << " row " << c.reward;
}

TEST_F(ServerLeagueTest, AResultPaysTheRowOfTheLeagueItLedTo) {
    // Promotion from 0 leads to league 1, whose third row pays 30; paying by the league played
    // would give 3.
    EXPECT_EQ(ServerLeague::ResultRewards(ServerLeague::LeagueAfter(0, ServerLeague::Promoted), ServerLeague::Promoted),
              (std::vector<Price>{{Param::Money, 30}}));
    EXPECT_EQ(ServerLeague::ResultRewards(ServerLeague::LeagueAfter(2, ServerLeague::Promoted), ServerLeague::Promoted),
              (std::vector<Price>{{Param::PremiumMoney, 300}}));
    // Demotion from 2 leads to league 1 and its first row, 10, not the 100 of league 2.
    EXPECT_EQ(ServerLeague::ResultRewards(ServerLeague::LeagueAfter(2, ServerLeague::Demoted), ServerLeague::Demoted),
              (std::vector<Price>{{Param::Money, 10}}));
}

TEST_F(ServerLeagueTest, ValuesOutsideTheTablesAreRefusedWithALogLine) {
    // Three leagues and three rows make 0 to 2 the valid range, so 3 is the first value past the
    // end. The second argument becomes the prefix of the log line.
    EXPECT_TRUE(ServerLeague::IsKnownLeague(2, "reply"));
    EXPECT_FALSE(ServerLeague::IsKnownLeague(3, "reply"));
    EXPECT_FALSE(ServerLeague::IsKnownLeague(-1, "reply"));
    EXPECT_TRUE(ServerLeague::IsRewardRow(0, "reply"));
    EXPECT_FALSE(ServerLeague::IsRewardRow(3, "reply"));
    EXPECT_TRUE(log.ContainsSubstring("reply: league 3 is not in the league table, it is ignored"));
    EXPECT_TRUE(log.ContainsSubstring("reply: reward row 3 is not a league reward row, it is ignored"));
}

}  // namespace
