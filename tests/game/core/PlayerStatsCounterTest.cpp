/*
 * Checks the text form of the player's statistics, one line of number, tab and total per entry,
 * and the counter's life cycle around the SavePrefs store. The table test calls FromString and
 * ToString directly. The fixture tests put an entry in the store, call Init, and read the outcome
 * through GetStat or through the text that Save writes back. The counter is static and a second
 * Init reads nothing, so the stored entry has to be in place before the first Init.
 */
#include "game/core/player/PlayerStatsCounter.h"

#include "GameDataFixture.h"
#include "game/core/store/SavePrefs.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Korvalde::SavePrefs;
using Stat = PlayerStatsCounter::StatType;
using Map = PlayerStatsCounter::StatCounter;

class PlayerStatsCounterTest : public testsupport::GameDataTest {};

TEST(PlayerStatsCounterText, ReadsAndWritesTheLines) {
    struct Case {
        const char* text;
        Map map;
        const char* written;  // ToString of the map
    };
    // 12345678 is below 2^24 and so fits a float exactly: its rounding to 1.234568E+07 comes from
    // writing the total, not from reading it.
    const Case cases[] = {
        {"", {}, ""},
        {"4\t3\n20\t150\n", {{Stat::EnemyKill, 3}, {Stat::BulletShot, 150}}, "4\t3\n20\t150\n"},
        {"20\t150", {{Stat::BulletShot, 150}}, "20\t150\n"},  // no line feed after the last line
        {"5\t2\n", {{static_cast<Stat>(5), 2}}, "5\t2\n"},    // no member has the value 5: kept
        {"0\t0\n1\t0.5\n",
         {{Stat::MoneyGain, 0}, {Stat::PremiumMoneyGain, 0.5f}},
         "1\t0.5\n"},                                                         // zero totals are not written
        {"2\t12345678\n", {{Stat::ExpGain, 12345678}}, "2\t1.234568E+07\n"},  // at most 7 significant digits
        {"3\r\n\n4\t1\textra\r\n", {{Stat::EnemyKill, 1}}, "4\t1\n"},         // short lines skipped, CR ignored
        {"4\tx\nfour\t2\n6\t1,5\n", {{Stat::Death, 1.5f}}, "6\t1.5\n"},       // bad numbers skipped, a comma device
        {"4\t1\n6\t2\n4\t7\n", {{Stat::EnemyKill, 7}, {Stat::Death, 2}}, "4\t7\n6\t2\n"},  // first place, last total
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerStatsCounter::FromString(c.text), c.map) << c.text;
        // Writes the expected map, not the parsed one, so a reading error cannot be cancelled out
        // by a matching writing error.
        EXPECT_EQ(PlayerStatsCounter::ToString(c.map), c.written) << c.text;
    }
}

TEST_F(PlayerStatsCounterTest, InitGivesEveryMemberAnEntryAfterTheStoredOnes) {
    // The numbers are stored out of order (20, 5, 4), so the text saved below tells insertion
    // order from sorted order.
    SavePrefs::SetString(PlayerStatsCounter::SaveKey, "20\t150\n5\t2\n4\t3\n", false);
    PlayerStatsCounter::Init();
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::EnemyKill), 3.0f);
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::BulletShot), 150.0f);
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::Rampage), 0.0f);

    PlayerStatsCounter::AddStat(Stat::Rampage, 2);
    // Init added the other members with a total of 0, and zero totals are not written, so 27 is
    // the only new line.
    PlayerStatsCounter::Save();
    // Stored entries first in their order, then the members added by Init in value order.
    EXPECT_EQ(SavePrefs::GetString(PlayerStatsCounter::SaveKey, "", false), "20\t150\n5\t2\n4\t3\n27\t2\n");
}

TEST_F(PlayerStatsCounterTest, AddStatRaisesTheNewTotalAndInitRunsOnce) {
    PlayerStatsCounter::Init();
    std::vector<std::pair<Stat, float>> raised;
    // Listeners get the new total, not the amount added: adding 2 and then 0.5 raises 2 and 2.5.
    PlayerStatsCounter::OnStatChange.AddListener([&](Stat s, float v) { raised.emplace_back(s, v); });
    PlayerStatsCounter::AddStat(Stat::BulletHit, 2);
    PlayerStatsCounter::AddStat(Stat::BulletHit, 0.5f);
    EXPECT_EQ(raised, (std::vector<std::pair<Stat, float>>{{Stat::BulletHit, 2}, {Stat::BulletHit, 2.5f}}));

    // Changes the store behind the running counter: if Init read it again, the total would be 100,
    // not 2.5.
    SavePrefs::SetString(PlayerStatsCounter::SaveKey, "21\t100\n", false);
    PlayerStatsCounter::Init();
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::BulletHit), 2.5f) << "a second Init reads nothing";
    PlayerStatsCounter::AddStat(Stat::BulletHit, 1);
    EXPECT_EQ(raised.size(), 3u) << "and keeps the listeners";
}

TEST_F(PlayerStatsCounterTest, TheWholeObjectOfOlderStoresIsReadWhenTheTextIsMissing) {
    // Only the legacy key is filled, so Init finds no text under SaveKey and falls back to the
    // whole map.
    SavePrefs::Set<Map>(PlayerStatsCounter::LegacySaveKey, Map{{Stat::DeathMatchWon, 4}, {Stat::Death, 9}}, false);
    PlayerStatsCounter::Init();
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::DeathMatchWon), 4.0f);
    EXPECT_EQ(PlayerStatsCounter::GetStat(Stat::Death), 9.0f);
    // Save writes the text form under SaveKey, in the order of the old map: 19 comes before 6.
    PlayerStatsCounter::Save();
    EXPECT_EQ(SavePrefs::GetString(PlayerStatsCounter::SaveKey, "", false), "19\t4\n6\t9\n");
}

TEST_F(PlayerStatsCounterTest, ASaveBeforeInitKeepsTheSavedTotals) {
    SavePrefs::SetString(PlayerStatsCounter::SaveKey, "4\t3\n", false);
    // Nothing has been loaded at this point, so writing out an empty counter would wipe the stored
    // line.
    PlayerStatsCounter::Save();
    EXPECT_EQ(SavePrefs::GetString(PlayerStatsCounter::SaveKey, "", false), "4\t3\n");
}

TEST_F(PlayerStatsCounterTest, UnreadableSavedStatisticsStartAtZero) {
    SavePrefs::SetInt(PlayerStatsCounter::SaveKey, 5, false);  // an entry of another kind
    PlayerStatsCounter::Init();
    for (Stat type : PlayerStatsCounter::StatTypes())
        EXPECT_EQ(PlayerStatsCounter::GetStat(type), 0.0f);
    EXPECT_TRUE(log.ContainsSubstring("PlayerStatsCounter: the saved statistics cannot be read"));
}

}  // namespace
