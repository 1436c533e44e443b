/*
 * Checks what the difficulty model keeps between runs: the last five battles and the table of
 * coefficients, the latter encrypted as hex text under a hashed name. ResetForTests followed by
 * Init plays the part of a new run, since it drops the static state but leaves the preferences.
 * Missing keys and unreadable entries must end in defaults and a padded history.
 */
#include "DifficultyFixture.h"

#include "engine/core/Node.h"
#include "game/core/store/SavePrefs.h"
#include "game/startup/DownloadRemoteParams.h"

#include <string>
#include <vector>

namespace {

using testsupport::DifficultyTest;
using Match = BotDifficulty::Match;

// Turns the history into standard pairs, which can be compared as a whole and with literal lists.
std::vector<std::pair<int32_t, int32_t>> Pairs(const std::vector<Match>& history) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Match& m : history)
        out.emplace_back(m.Key, m.Value);
    return out;
}

// The ratio is cut to a whole number: 17 / 4 = 4.25 gives five battles of 4 kills to 1 death.
TEST_F(DifficultyTest, ANewHistoryIsPaddedWithTheLifetimeKillRatio) {
    SetStat(Stat::DeathMatchKill, 17);
    SetStat(Stat::Death, 4);
    BotDifficulty::Init();
    EXPECT_EQ(Pairs(BotDifficulty::matchesHistory), (std::vector<std::pair<int32_t, int32_t>>(5, {4, 1})));
}

TEST_F(DifficultyTest, HistoryAndTableOutliveTheRun) {
    PlayerTank(7);
    BotDifficulty::Init();
    // Both edits come before the updates below, which write the table along with the history.
    BotDifficulty::calcCoefs["StrAdd"] = 4.0f;
    BotDifficulty::calcCoefs.erase("ScoreDeltaA");
    // Six battles go into a history of five, so the padding and the first battle, 0 to 1, fall out
    // at the old end.
    for (int i = 0; i < 6; ++i)
        BotDifficulty::UpdateMatchHistory(i, i + 1);
    const auto history = Pairs(BotDifficulty::matchesHistory);
    EXPECT_EQ(history, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}));
    EXPECT_TRUE(Prefs().HasKey(Korvalde::SavePrefs::SHA1(BotDifficulty::CoefsKey)));
    EXPECT_FALSE(Prefs().HasKey(BotDifficulty::CoefsKey)) << "the table's entry name is hashed";

    BotDifficulty::ResetForTests();
    BotDifficulty::Init();
    EXPECT_EQ(Pairs(BotDifficulty::matchesHistory), history);
    EXPECT_FLOAT_EQ(Coef("StrAdd"), 4.0f) << "a stored value stays";
    EXPECT_FLOAT_EQ(Coef("ScoreDeltaA"), 0.1f) << "a missing key gets its default";
    // Equal sizes show that filling the gaps added no other keys.
    EXPECT_EQ(BotDifficulty::calcCoefs.size(), BotDifficulty::DefaultCoefs().size());

    // Removes the stored table; the reset after it drops the copy in memory, so Init has nothing
    // but defaults to take.
    BotDifficulty::ResetDifficulty();
    BotDifficulty::ResetForTests();
    BotDifficulty::Init();
    EXPECT_FLOAT_EQ(Coef("StrAdd"), 0.0f) << "reset: defaults";
    EXPECT_EQ(Pairs(BotDifficulty::matchesHistory), history) << "the history stays";
}

TEST_F(DifficultyTest, UnreadableEntriesGiveDefaultsAndAPaddedHistory) {
    Korvalde::SavePrefs::Init();
    const std::string key = Korvalde::SavePrefs::SHA1(BotDifficulty::CoefsKey);
    const auto hex = [](const std::vector<uint8_t>& bytes) { return Korvalde::SavePrefs::ConvertToHex(bytes); };
    // The entries fail at later and later steps: decoding the hex, decrypting, deserialising and,
    // for the last one, being a valid value of the wrong type.
    const std::vector<std::string> tables{
        "abc",                                                                   // odd length
        "zz00",                                                                  // no hex digits
        hex({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),            // no cipher text of ours
        hex(Korvalde::SavePrefs::EncryptByRijndael({0, 1, 0, 0, 0, 255, 255})),  // no serialisation
        hex(Korvalde::SavePrefs::EncryptByRijndael(Korvalde::SavePrefs::SerializeToBytes(int32_t{3}))),  // no table
    };
    for (const std::string& table : tables) {
        BotDifficulty::ResetForTests();
        // The same text goes under both names, the hashed one of the table and the plain one of
        // the history, so both readers face it.
        Prefs().SetString(key, table);
        Prefs().SetString(BotDifficulty::HistoryKey, table);
        BotDifficulty::Init();
        EXPECT_EQ(BotDifficulty::calcCoefs.size(), BotDifficulty::DefaultCoefs().size()) << table;
        EXPECT_FLOAT_EQ(Coef("Strenght1"), 40.0f) << table;
        EXPECT_EQ(BotDifficulty::matchesHistory.size(), 5u) << table;
    }
}

TEST_F(DifficultyTest, TheRemoteParameterDownloadStartsTheDifficultyFirst) {
    auto* download = engine::Node::Create("download")->AddComponent<DownloadRemoteParams>();
    // Nothing has called BotDifficulty::Init here, so the model can only have been started by this
    // call.
    download->Download();
    EXPECT_TRUE(BotDifficulty::initialized);
    EXPECT_EQ(BotDifficulty::calcCoefs.size(), BotDifficulty::DefaultCoefs().size());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "downloaded"));
}

}  // namespace
