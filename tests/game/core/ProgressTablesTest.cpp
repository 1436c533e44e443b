/*
 * Checks the lookups over the progress tables: ranks by level, rewards for reaching a level, and
 * leagues with their reward rows. Apart from the level-up rewards, which need no asset here, each
 * test writes a small JSON asset and then calls the static lookups. A table outlives a single
 * lookup, so the test that rewrites RankList resets the list between its cases. A broken asset
 * leaves its table empty: lookups then give blank results and the log says why.
 */
#include "GameDataFixture.h"
#include "game/core/tables/LeagueList.h"
#include "game/core/tables/LevelUpRewardsList.h"
#include "game/core/tables/RankList.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using Param = PlayerInfo::Param;

class ProgressTablesTest : public testsupport::GameDataTest {};

TEST_F(ProgressTablesTest, RanksByLevel) {
    // A level belongs to the last rank that starts at or below it: 9 is still "second", 10 is
    // "third". Levels below the first start, such as 0 and -3, get the first rank.
    WriteAsset("RankList", R"({"items": [{"Name": "first", "Level": 1}, {"Name": "second", "Level": 5},
                                         {"Name": "third", "Level": 10}]})");
    struct Case {
        int32_t level;
        const char* rank;
        const char* startsHere;  // nullptr: none
    };
    const Case cases[] = {
        {-3, "first", nullptr}, {0, "first", nullptr},   {1, "first", nullptr},
        {4, "first", nullptr},  {5, "second", "second"}, {6, "second", nullptr},
        {9, "second", nullptr}, {10, "third", "third"},  {30, "third", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RankList::GetRankInfo(c.level).Name, c.rank) << c.level;
        // Answers only for the exact level at which a rank begins, such as 5 or 10. Level 1 gives
        // nullptr even though the first rank has Level 1.
        const RankInfo* starts = RankList::GetRankInfoOnLevel(c.level);
        EXPECT_EQ(starts ? starts->Name : std::string("none"), c.startsHere ? c.startsHere : "none") << c.level;
    }
}

TEST_F(ProgressTablesTest, LevelUpRewardsFollowTheRule) {
    struct Case {
        int32_t level;
        int32_t money, crystals;
    };
    const int32_t huge = std::numeric_limits<int32_t>::max();  // a forged profile: the amount must not overflow
    // Levels 5 and 10 pay as many crystals as the level and no money, the others pay money only.
    // The largest int32_t, 2147483647, is no multiple of 5, so it takes the money branch, where
    // the amount stops at that same maximum.
    const Case cases[] = {{7, 750, 0}, {10, 0, 10}, {2, 250, 0}, {5, 0, 5}, {huge, huge, 0}};
    for (const Case& c : cases) {
        const LevelUpReward r = LevelUpRewardsList::GetReward(c.level);
        EXPECT_TRUE(r.Fuel) << c.level;
        EXPECT_EQ(r.Money, c.money) << c.level;
        EXPECT_EQ(r.Crystals, c.crystals) << c.level;
    }
}

TEST_F(ProgressTablesTest, LeaguesAndTheirRewardRows) {
    // League 0 has no entry under LeaguesRewards and league 1 has three rows, so both a league
    // without rows and a row out of range can be asked for.
    WriteAsset("LeagueList", R"({
      "Leagues": [{"Name": "low", "ID": 0}, {"Name": "high", "ID": 1}],
      "LeaguesRewards": [{"LeagueID": 1, "Rewards": [
          {"Rewards": [{"Type": "Money", "Value": 10}]},
          {"Rewards": [{"Type": "Money", "Value": 20}]},
          {"Rewards": [{"Type": "Money", "Value": 40}, {"Type": "PremiumMoney", "Value": 3}]}]}]})");
    EXPECT_EQ(LeagueList::GetLeagueCount(), 2);
    EXPECT_EQ(LeagueList::GetLeague(1).Name, "high");
    // The first argument is the league ID, the second a row counted from zero: row 2 is the third
    // one, with two prizes.
    EXPECT_EQ(LeagueList::GetRewards(1, 2), (std::vector<Price>{{Param::Money, 40}, {Param::PremiumMoney, 3}}));
    EXPECT_EQ(LeagueList::GetRewards(1, 0), (std::vector<Price>{{Param::Money, 10}}));

    // IDs and rows from a server reply that the table lacks: the lowest league, no prizes, each said once.
    EXPECT_EQ(LeagueList::GetLeague(7).Name, "low");
    // Asks again on purpose: the count of one below holds only if the repeat adds no second
    // warning.
    EXPECT_EQ(LeagueList::GetLeague(7).Name, "low");
    EXPECT_TRUE(LeagueList::GetRewards(1, 3).empty());
    EXPECT_TRUE(LeagueList::GetRewards(1, -1).empty());
    EXPECT_TRUE(LeagueList::GetRewards(0, 0).empty());
    EXPECT_TRUE(LeagueList::GetRewards(0, 0).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "LeagueList: no league has the ID 7, the lowest league is used"),
              1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "LeagueList: league 0 has no reward row 0, nothing is paid"), 1u);
}

TEST_F(ProgressTablesTest, AMissingTableIsEmptyWithAnErrorLine) {
    // Two kinds of damage: text that is not JSON at all, and valid JSON with a number where a name
    // belongs.
    WriteAsset("LeagueList", "{ not json");
    WriteAsset("RankList", R"({"items": [{"Name": 5}]})");
    EXPECT_EQ(LeagueList::GetLeagueCount(), 0);
    // Even an empty table gives back a league that can be read, with a blank name, while
    // GetRankInfoOnLevel answers nullptr.
    EXPECT_EQ(LeagueList::GetLeague(0).Name, "");
    EXPECT_TRUE(LeagueList::GetRewards(0, 0).empty());
    EXPECT_EQ(RankList::GetRankInfo(3).Name, "");
    EXPECT_EQ(RankList::GetRankInfoOnLevel(3), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("The data asset \"LeagueList\" cannot be read"));
    EXPECT_TRUE(log.ContainsSubstring("The data asset \"RankList\" cannot be read"));
}

TEST_F(ProgressTablesTest, ATypeErrorNamesTheFileAndTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"items": [{"Name": "first", "Level": 1}, {"Name": 5}]})",
         "RankList.json: items[1].Name: type must be string, but is number"},
        {R"({"items": [{"Name": "first", "Level": "one"}]})",
         "RankList.json: items[0].Level: type must be number, but is string"},
        {R"({"items": {"Name": "first"}})", "RankList.json: items: type must be array, but is object"},
    };
    for (const auto& [asset, error] : cases) {
        // Without the reset the list would keep the table of the case before, and without the
        // clear an old log line could satisfy the check.
        RankList::ResetForTests();
        log.Clear();
        WriteAsset("RankList", asset);
        // In the first case items[0] is valid and starts at level 1, yet the name is blank: one
        // bad item discards the whole table.
        EXPECT_EQ(RankList::GetRankInfo(1).Name, "") << asset;
        EXPECT_TRUE(log.ContainsSubstring(std::string("The data asset \"RankList\" cannot be read, its table stays "
                                                      "empty: ") +
                                          error))
            << asset;
    }
}

}  // namespace
