/*
 * Checks how a tab-separated sheet overrides the difficulty table and the two chance lists, first
 * by parsing text and then by downloading it from a local server. Apply changes the table and
 * lists it is given in place, and its result tells whether they may be stored. The download starts
 * in BotDifficulty::Init when an address is set, runs while frames pass and is over when
 * loadObject becomes empty. It happens once per run, so a test that needs another one resets the
 * model first.
 */
#include "DifficultyFixture.h"

#include "engine/core/Node.h"
#include "game/battle/match/BotDifficultySheet.h"
#include "tests/support/LoopbackServer.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using testsupport::DifficultyTest;
using Chances = BotDifficultySheet::Chances;

// Rows as a hand-edited export has them: decimal commas, CRLF, an empty first cell, a bad number, a list with a bad
// item, an empty list, unknown keys, values out of range and, last, a chance row without its cell.
const char* const kSheet =
    "Difficulty\t0,5\r\n"
    "\tStrAdd\t9\r\n"
    "StrAlpha\tten\r\n"
    "StrMaxDelta\t30\r\n"
    "FirstBattle%\t0.2|x|0,6|1.5\r\n"
    "SecondBattle%\t\r\n"
    "NoSuchKey\t1\r\n"
    "HealthB\tnan\r\n"
    "DamageC\t1e40\r\n"
    "\r\n"
    "DiffMax\t0.7\r\n"
    "FirstBattle%\r\n"
    "StrMaxDelta\t99\r\n";

TEST_F(DifficultyTest, TheSheetTakesKnownKeysAndCheckedListsOnly) {
    BotDifficulty::Coefs table{{"Difficulty", 0.0f}, {"DiffMin", 0.2f}, {"DiffMax", 0.8f}, {"StrAdd", 0.0f},
                               {"StrAlpha", 10.0f},  {"HealthB", 0.6f}, {"DamageC", 0.7f}};
    // Both lists start filled, so that a replaced list and a cleared one can be told apart from
    // one left alone.
    Chances first = std::vector<float>{0.3f};
    Chances next = std::vector<float>{0.35f};
    EXPECT_FALSE(BotDifficultySheet::Apply(kSheet, table, first, next)) << "the cut sheet is not to be stored";

    EXPECT_FLOAT_EQ(table["Difficulty"], 0.5f) << "decimal comma";
    EXPECT_FLOAT_EQ(table["StrMaxDelta"], 30.0f)
        << "a key the table lacked is added; the row after the cut is not read";
    EXPECT_FLOAT_EQ(table["StrAdd"], 0.0f) << "a row with an empty first cell is skipped";
    EXPECT_FLOAT_EQ(table["StrAlpha"], 10.0f) << "a bad number is skipped";
    EXPECT_FLOAT_EQ(table["HealthB"], 0.6f) << "not finite";
    EXPECT_FLOAT_EQ(table["DamageC"], 0.7f) << "out of float range";
    EXPECT_FLOAT_EQ(table["DiffMax"], 0.7f);
    EXPECT_EQ(table.count("NoSuchKey"), 0u);
    // Out of 0.2|x|0,6|1.5 the x is dropped, 0,6 is read with its decimal comma and 1.5 is cut to
    // 1.
    EXPECT_EQ(first, (std::vector<float>{0.2f, 0.6f, 1.0f})) << "a bad item is left out, items are clamped";
    // An empty cell clears the list that was there, unlike a bad number in a plain row, which
    // keeps the old value.
    EXPECT_FALSE(next) << "a list without a number leaves no table";
}

TEST_F(DifficultyTest, AChanceRowWithoutItsCellEndsTheReadingAndTheSheetIsNotStored) {
    BotDifficulty::Coefs table{{"DiffMin", 0.2f}, {"DiffMax", 0.8f}, {"StrAdd", 0.0f}, {"StrAlpha", 10.0f}};
    Chances first, next;
    // A false result does not undo anything: the value 2 read before the cut row stays in the
    // table, and just the storing is refused.
    EXPECT_FALSE(BotDifficultySheet::Apply("StrAdd\t2\nSecondBattle%\nStrAlpha\t4\n", table, first, next));
    EXPECT_FLOAT_EQ(table["StrAdd"], 2.0f) << "rows before it stand";
    EXPECT_FLOAT_EQ(table["StrAlpha"], 10.0f) << "rows after it are not read";
}

TEST_F(DifficultyTest, AnEmptyDifficultyBandKeepsTheBandInUse) {
    BotDifficulty::Coefs table{{"DiffMin", 0.2f}, {"DiffMax", 0.8f}};
    Chances first, next;
    // The minimum would lie above the maximum, so both values of the pair are refused and not only
    // one of them.
    BotDifficultySheet::Apply("DiffMin\t0.9\nDiffMax\t0.5\n", table, first, next);
    EXPECT_FLOAT_EQ(table["DiffMin"], 0.2f);
    EXPECT_FLOAT_EQ(table["DiffMax"], 0.8f);
    // After its first row this sheet has a minimum of 0.9 over the old maximum of 0.8. A check at
    // that point would refuse a band that the second row makes valid.
    BotDifficultySheet::Apply("DiffMin\t0.9\nDiffMax\t0.95\n", table, first, next);
    EXPECT_FLOAT_EQ(table["DiffMin"], 0.9f) << "judged after every row, not row by row";
}

TEST_F(DifficultyTest, AChanceListIsCapped) {
    std::string cell;
    for (int i = 0; i < 100; ++i)
        cell += "0.5|";
    // Items beyond the cap are dropped, while the list itself is kept.
    EXPECT_EQ(BotDifficultySheet::ParseList(cell)->size(), BotDifficultySheet::MaxChances);
}

// Adds a local server to the fixture, so the download runs through real requests without leaving
// the machine.
class DifficultySheetDownloadTest : public DifficultyTest {
protected:
    // Frames until the download is over, for at most `seconds` of real time.
    bool RunDownload(double seconds) {
        // The limit is in real time because the server answers in real time, however fast the
        // frames go by. It also keeps a hanging download from blocking the test run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (BotDifficulty::loadObject.Get() && std::chrono::steady_clock::now() < end)
            Frames();
        // An empty object means the download ended, well or badly, so the callers check the
        // outcome themselves.
        return !BotDifficulty::loadObject.Get();
    }
    testsupport::LoopbackServer server;
};

TEST_F(DifficultySheetDownloadTest, TheStartUpReadsTheSheetOnceAndStoresIt) {
    server.Enqueue("/sheet", {.body = "Difficulty\t0,5\nStrAdd\t3\nSecondBattle%\t0.1|0.9\n"});
    // The address has to be set before Init, which is where the download is started.
    Korvalde::Content::Settings::Current().BotDifficultySheetAddress = server.Url("/sheet");
    BotDifficulty::Init();
    ASSERT_TRUE(BotDifficulty::loadObject.Get());
    ASSERT_TRUE(RunDownload(5.0));
    EXPECT_FLOAT_EQ(BotDifficulty::GetBaseDifficulty(), 0.5f);
    EXPECT_EQ(BotDifficulty::nextBattleChance, (std::vector<float>{0.1f, 0.9f}));
    // Reads the store and not the table in memory, which shows that the sheet was saved.
    const auto stored = BotDifficulty::LoadCoefs();
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ(stored->at("StrAdd"), 3.0f);

    BotDifficulty::Init();
    EXPECT_FALSE(BotDifficulty::loadObject.Get()) << "once per run";
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(DifficultySheetDownloadTest, AFailedDownloadChangesNothing) {
    struct Case {
        const char* what;
        testsupport::ScriptedResponse response;
    };
    // The bodies of the first and last case are valid sheets, so a difficulty of 0.9 would show
    // that an error page or a late answer had been applied.
    const std::vector<Case> cases{
        {"an error page", {.status = 404, .body = "Difficulty\t0.9\n"}},
        {"a dropped connection", {.closeWithoutResponse = true}},
        {"a stall beyond the budget", {.body = "Difficulty\t0.9\n", .delay = std::chrono::milliseconds(4000)}},
    };
    for (const Case& c : cases) {
        // Lifts the limit of one download per run; without it the second case would send no
        // request.
        BotDifficulty::ResetForTests();
        server.Enqueue("/sheet", c.response);
        Korvalde::Content::Settings::Current().BotDifficultySheetAddress = server.Url("/sheet");
        BotDifficulty::Init();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(RunDownload(3.5)) << c.what;
        // The stalled answer comes after 4 seconds, so ending within 3 shows that the download
        // gave up by itself. The 3.5 seconds allowed above leave room for this check to report a
        // late end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000)) << c.what;
        EXPECT_FLOAT_EQ(BotDifficulty::GetBaseDifficulty(), 0.0f) << c.what;
        EXPECT_FALSE(BotDifficulty::LoadCoefs()) << c.what;
    }
}

TEST_F(DifficultyTest, WithoutAnAddressNothingIsDownloaded) {
    BotDifficulty::Init();
    EXPECT_FALSE(BotDifficulty::loadObject.Get());
}

}  // namespace
