/*
 * Checks the weekly league at two levels: fixed tables cover the week and place arithmetic, then
 * one test plays through a whole week by server calls. That test moves the clock, now, by hand,
 * and its steps build on each other. Profiles set a baseline, later uploads make gains, the clock
 * passes the week's end, and each result is collected before the new week's table is read.
 */
#include "ServerTestFixture.h"

#include "game/core/server/SQLStatement.h"
#include "server/LeagueClock.h"
#include "server/functions/WeeklyLeague.h"

namespace servertest {
namespace {

using tbserver::LeagueClock;

TEST(LeagueClockTest, WeeksStartOnMondayAtThreeUtc) {
    const int64_t monday3 = 1767582000;  // 2026-01-05 03:00:00 UTC
    const struct {
        int64_t time;
        // The Monday 03:00 at or before time. Time 0 is a Thursday, so its week began 72 - 3 = 69
        // hours earlier, at -248400; the rounding has to go down for negative times too.
        int64_t start;
    } cases[] = {
        {monday3, monday3},
        {monday3 - 1, monday3 - LeagueClock::WeekSeconds},
        {monday3 + LeagueClock::WeekSeconds - 1, monday3},
        {monday3 + 3 * 24 * 3600, monday3},
        {0, -(3 * 24 - 3) * 3600},  // Monday 1969-12-29 03:00
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeagueClock::WeekStart(c.time), c.start) << c.time;
}

TEST(LeagueClockTest, ZonesFollowTheGamesTable) {
    using tbserver::WeeklyLeague;
    // Twelve players: five up, two stay, five down. Eight: five up, three down (no stay zone). Four: all up.
    const std::vector<int64_t> twelve{2, 2, 2, 2, 2, 1, 1, 0, 0, 0, 0, 0};
    // Places count from 0 here, while the place column in the reply counts from 1: i = 4 is the
    // fifth and last player to go up.
    for (size_t i = 0; i < twelve.size(); ++i)
        EXPECT_EQ(WeeklyLeague::RewardOfPlace(i, 12), twelve[i]) << i;
    const std::vector<int64_t> eight{2, 2, 2, 2, 2, 0, 0, 0};
    for (size_t i = 0; i < eight.size(); ++i)
        EXPECT_EQ(WeeklyLeague::RewardOfPlace(i, 8), eight[i]) << i;
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(WeeklyLeague::RewardOfPlace(i, 4), 2) << i;
}

TEST_P(ServerTest, AWeekRanksGainsAndHandsOutOneResultPerPlayer) {
    std::vector<std::string> ids;
    for (int i = 0; i < 12; ++i) {
        ids.push_back(Login("p" + std::to_string(i)));
        Profile(ids.back(), "P" + std::to_string(i), 10000);  // the week's start: no gain yet
    }
    now += 3600;
    // Player 0 gains 1200 and player 11 gains 100, so the login order is also the expected
    // ranking.
    for (int i = 0; i < 12; ++i)
        Profile(ids[static_cast<size_t>(i)], "P" + std::to_string(i), 10000 + 100 * (12 - i));

    const ClientReply table = Call(SQLStatement::SelectAllFrom("getWeekLeagueExp").Text(ids[3]).Build());
    ASSERT_EQ(table.RowCount(), 12u);
    for (size_t r = 0; r < 12; ++r) {
        EXPECT_EQ(table.Cell(r, "place"), std::to_string(r + 1));
        EXPECT_EQ(table.Cell(r, "deltaexp"), std::to_string(100 * (12 - r)));
        // Callers see their own id only; the other rows carry an empty one.
        EXPECT_EQ(table.Cell(r, "id"), r == 3 ? ids[3] : "");
    }
    EXPECT_EQ(Call(SQLStatement::SelectAllFrom("getWeekLeagueRewardsTest").Text(ids[0]).Build()).Cell(0, "reward"), "");

    now += tbserver::LeagueClock::WeekSeconds;
    auto result = [this](const std::string& id) {
        return Call(SQLStatement::SelectAllFrom("getWeekLeagueRewardsTest").Text(id).Build());
    };
    const std::vector<std::pair<std::string, std::string>> expected{{"1", "2"}, {"1", "2"}, {"1", "2"}, {"1", "2"},
                                                                    {"1", "2"}, {"0", "1"}, {"0", "1"}, {"0", "0"},
                                                                    {"0", "0"}, {"0", "0"}, {"0", "0"}, {"0", "0"}};
    for (size_t i = 0; i < ids.size(); ++i) {
        // One reply has to serve both checks, because asking again already returns an empty
        // reward.
        const ClientReply reply = result(ids[i]);
        EXPECT_EQ(reply.Cell(0, "league"), expected[i].first) << i;
        EXPECT_EQ(reply.Cell(0, "reward"), expected[i].second) << i;
        EXPECT_EQ(result(ids[i]).Cell(0, "reward"), "") << "the result of a week is handed out once";
    }
    // The new week starts empty; the promoted play in league 1 now.
    Profile(ids[0], "P0", 20000);
    const ClientReply week2 = Call(SQLStatement::SelectAllFrom("getWeekLeagueExp").Text(ids[0]).Build());
    ASSERT_EQ(week2.RowCount(), 1u);
    EXPECT_EQ(week2.Cell(0, "league"), "1");
    // Player 0 ended the first week at 10000 + 1200 = 11200, and 20000 - 11200 = 8800.
    EXPECT_EQ(week2.Cell(0, "deltaexp"), "8800") << "gains count from the last upload of the week before";
}

}  // namespace
}  // namespace servertest
