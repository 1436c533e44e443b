/*
 * Exercises the client side of the game's SQL calls: reading versions and integer lists, building
 * player records from rows of text cells, and sending requests through a queue to a scripted
 * server. Server tests set a reply by function name, call DataBaseManager, run frames until the
 * queue empties, then check callbacks, received arguments and log lines. Requests other than the
 * version check need a player id, which SignIn provides. Much of the state is static, so the
 * fixtures reset what they touch.
 */
#include "game/core/server/DataBaseManager.h"

#include "ServerFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/io/Base64.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/notices/UpdateAvaible.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Row = std::vector<std::string>;
using testsupport::ReplyText;

// A piece is worth 100 times the one to its right: 1.2.3 is 1 * 10000 + 2 * 100 + 3 = 10203. The
// number of pieces therefore matters, as 1.2 is 102 but 1.2.0 would be 10200. Ten pieces starting
// with 9 still fit in 64 bits, and leading zero pieces may go on beyond that without overflowing.
TEST(VersionToIntTest, PiecesCountInHundreds) {
    const std::vector<std::pair<std::string, int64_t>> cases{
        {"1.2.3", 10203},
        {"(1.10.0)", 11000},
        {"1.0.9", 10009},
        {"1.100", 200},  // a piece of 100 runs into its neighbour: the same as 2.0
        {"2.0", 200},
        {"7", 7},
        {"((1.2))", 102},
        {"9.0.0.0.0.0.0.0.0.0", 9'000'000'000'000'000'000},
        {"0.0.0.0.0.0.0.0.0.0.0.0.1", 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(DataBaseManager::VersionToInt(text), value) << text;
}

// Overflow throws instead of wrapping: 99 followed by nine zero pieces would be 99 * 10^18, above
// the 64-bit limit of about 9.22 * 10^18. 3000000000.0 would fit as a total, so there it is the
// piece itself, too big for 32 bits, that is refused.
TEST(VersionToIntTest, UnreadableVersionsThrow) {
    for (const char* text :
         {"", "1..2", "1.x", "v1.0", "1.2-beta", "3000000000.0", "99.0.0.0.0.0.0.0.0.0", "1.0.0.0.0.0.0.0.0.0.0"})
        EXPECT_ANY_THROW(DataBaseManager::VersionToInt(text)) << text;
}

TEST(IntegerListTest, JoinsAndSplitsAtTheSeparator) {
    EXPECT_EQ(DataBaseManager::MassToString({3, -1, 20}), "3|-1|20");
    EXPECT_EQ(DataBaseManager::MassToString({}), "");
    EXPECT_EQ(DataBaseManager::StringToMass("3|-1|20"), (std::vector<int32_t>{3, -1, 20}));
    EXPECT_EQ(DataBaseManager::StringToMass("5"), (std::vector<int32_t>{5}));
    // A missing number at the start, middle or end throws; it is neither skipped nor read as 0.
    // One bad piece rejects the whole list.
    for (const char* text : {"", "1||2", "1|", "|1", "a|1", "1.5"})
        EXPECT_ANY_THROW(DataBaseManager::StringToMass(text)) << text;
}

// One test edits the shared tank catalogue, so it is reset after each test to keep the change from
// reaching the next.
class SnapshotTest : public testsupport::EngineTest {
protected:
    ~SnapshotTest() override { TankParamsList::ResetForTests(); }
};

TEST_F(SnapshotTest, ReadsColumnsByNameInAnyOrder) {
    const Row columns{"tank", "name",     "unknown", "exp",       "id",      "equip", "tech", "accu",     "league",
                      "clan", "clanname", "region",  "gamestart", "gamewon", "death", "kill", "moneygain"};
    const Row row{"3",  "Rook", "?",  "500", "p1", "4|2|9", "1|0|2", "0.25", "2",
                  "c7", "Iron", "ru", "10",  "4",  "6",     "12",    "3400"};
    const DataBaseManager::PlayerSnapshot s(columns, row);
    EXPECT_EQ(s.ID, "p1");
    EXPECT_EQ(s.PlayerParams.Name, "Rook");
    EXPECT_EQ(s.Experience, 500);
    // The level has no column of its own. It follows from `exp`, and 500 is exactly where level 2
    // begins.
    EXPECT_EQ(s.PlayerParams.Level, 2);
    EXPECT_EQ(s.PlayerParams.Region, "ru");
    EXPECT_EQ(s.PlayerParams.EquipedCards, (std::vector<int32_t>{4, 2, 9}));
    EXPECT_EQ(s.PlayerParams.TankID, 3);
    EXPECT_EQ(s.Technologies, (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(s.GameStart, 10);
    EXPECT_EQ(s.GameWon, 4);
    EXPECT_EQ(s.Deaths, 6);
    EXPECT_EQ(s.Kills, 12);
    EXPECT_DOUBLE_EQ(s.Accuracy, 0.25);
    EXPECT_EQ(s.MoneyGain, 3400);
    EXPECT_EQ(s.PlayerParams.League, 2);
    EXPECT_EQ(s.PlayerParams.Clan, "c7");
    EXPECT_EQ(s.PlayerParams.ClanName, "Iron");
}

TEST_F(SnapshotTest, EmptyAndMissingCellsKeepTheDefaults) {
    // The row has three cells for five columns, so `tank` and `equip` have no cell at all. A short
    // row must not be read past its end.
    const DataBaseManager::PlayerSnapshot s({"name", "", "exp", "tank", "equip"}, {"Rook", "9", ""});
    EXPECT_EQ(s.PlayerParams.Name, "Rook");
    EXPECT_EQ(s.Experience, 0);
    EXPECT_EQ(s.PlayerParams.Level, PlayerParams().Level);
    EXPECT_EQ(s.PlayerParams.EquipedCards, PlayerParams().EquipedCards);
    EXPECT_EQ(s.PlayerParams.TankID, 0);
    // Experience 0 is level 1.
    EXPECT_EQ(DataBaseManager::PlayerSnapshot({"exp"}, {"0"}).PlayerParams.Level, 1);
}

TEST_F(SnapshotTest, TankIdsOutsideTheCatalogueOrNotOfferedBecomeTheFirstTank) {
    const auto count = static_cast<int32_t>(TankParamsList::Instant().TankParams.size());
    ASSERT_GT(count, 5);
    // Tank 5 is inside the catalogue, but a level requirement of -1 marks it as not offered, so it
    // is replaced by 0 just like an id out of range. The cases also take both sides of the upper
    // bound: count - 1 is kept, count is not.
    TankParamsList::Instant().TankParams[5].Requirements = {RequirementType::ReqType::Level, -1.0f};
    const std::vector<std::pair<int32_t, int32_t>> cases{{3, 3}, {count - 1, count - 1}, {count, 0}, {-1, 0}, {5, 0}};
    for (auto [sent, read] : cases)
        EXPECT_EQ(DataBaseManager::PlayerSnapshot({"tank"}, {std::to_string(sent)}).PlayerParams.TankID, read) << sent;
}

// The constructor throws instead of leaving a half-read record, which lets a caller drop that one
// row and keep the others, as the opponent search does.
TEST_F(SnapshotTest, ANumberCellThatIsNoNumberFailsTheRecord) {
    for (const char* column : {"exp", "tank", "gamestart", "accu", "league", "equip", "tech"})
        EXPECT_ANY_THROW(DataBaseManager::PlayerSnapshot({column}, {"many"})) << column;
}

TEST_F(SnapshotTest, PlaceDeltasAndLeagueRows) {
    // The ordinary snapshot columns are read from the same row as the place and the deltas, as
    // `name` shows.
    const DataBaseManager::PlayerSnapshotWithPlaceAndDelta week({"place", "name", "deltaexp", "deltakill", "deltawon"},
                                                                {"4", "Rook", "120", "3", "1"});
    EXPECT_EQ(week.Place, 4);
    EXPECT_EQ(week.PlayerParams.Name, "Rook");
    EXPECT_EQ(week.DeltaExp, 120);
    EXPECT_EQ(week.DeltaKill, 3);
    EXPECT_EQ(week.DeltaWon, 1);
    EXPECT_EQ(DataBaseManager::PlayerSnapshotWithPlace({"place"}, {"17"}).Place, 17);

    const DataBaseManager::LeagueAndReward rewarded({"league", "reward"}, {"3", "2"});
    EXPECT_EQ(rewarded.League, 3);
    EXPECT_TRUE(rewarded.RewardGain);
    EXPECT_EQ(rewarded.RewardIndex, 2);
    const DataBaseManager::LeagueAndReward none({"league", "reward"}, {"1", ""});
    EXPECT_EQ(none.League, 1);
    EXPECT_FALSE(none.RewardGain);
}

// The three static stores are reset on teardown because the upload and search tests write the
// player's name, tank and statistics into them.
class DataBaseManagerTest : public servertest::ServerTest {
protected:
    ~DataBaseManagerTest() override {
        StaticData::ResetForTests();
        PlayerInfo::ResetForTests();
        PlayerStatsCounter::ResetForTests();
    }
};

TEST_F(DataBaseManagerTest, VersionCheckOutcomes) {
    // Only a newer server version withholds the callback and puts up the locked notice. A check
    // that could not be completed still calls back, so the game goes on, but leaves VersionChecked
    // false.
    struct Case {
        const char* what;
        testsupport::ScriptedResponse reply;
        const char* appVersion;
        bool calledBack;
        bool checked;
        bool locked;
    };
    // Rows after the first count too: app 1.0.9 (10009) equals the first row, yet (1.1.0), which
    // is 10100, locks it. In the third case 9.9.9 stands in the second column and must be ignored,
    // or app 1.0.0 would be locked.
    const std::vector<Case> cases{
        {"server at the app's version", {.body = "version\n1.0.9\n(1.1.0)"}, "1.1.0", true, true, false},
        {"server newer", {.body = "version\n1.0.9\n(1.1.0)"}, "1.0.9", false, false, true},
        {"empty first cells are skipped", {.body = "version\tx\n\t9.9.9\n1.0.0"}, "1.0.0", true, true, false},
        {"header only", {.body = "version"}, "1.0.0", true, false, false},
        {"error status", {.status = 500, .body = "version\n9.0.0"}, "1.0.0", true, false, false},
        {"unreadable version", {.body = "version\nnew"}, "1.0.0", true, false, false},
        {"dropped connection", {.closeWithoutResponse = true}, "1.0.0", true, false, false},
    };
    for (const Case& c : cases) {
        DataBaseManager::ResetForTests();
        // The notice from the locked case outlasts its loop pass. It has to be gone at once, or
        // the Instance check of the following cases would find it.
        if (auto* notice = UpdateAvaible::Instance()) engine::DestroyImmediate(notice->GetNode());
        engine::Application::SetVersion(c.appVersion);
        server.Once("GetLockVersion", c.reply);
        int called = 0;
        DataBaseManager::InitDataBase([&] { ++called; });
        ASSERT_TRUE(UntilQueueEmpty()) << c.what;
        EXPECT_EQ(called, c.calledBack ? 1 : 0) << c.what;
        EXPECT_EQ(DataBaseManager::VersionChecked(), c.checked) << c.what;
        EXPECT_EQ(UpdateAvaible::Instance() != nullptr, c.locked) << c.what;
        if (c.locked) {
            EXPECT_TRUE(UpdateAvaible::Instance()->Locked());
        }
    }
    // Four cases end without a usable version, but just one of them writes this line.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "SQL Check Version error"), 1u);
    ASSERT_EQ(server.Calls("GetLockVersion").size(), cases.size());
    EXPECT_EQ(server.Calls("GetLockVersion")[0].call.form, tbserver::SqlCall::Form::SelectAllFrom);
    EXPECT_TRUE(server.Calls("GetLockVersion")[0].call.args.empty());
}

TEST_F(DataBaseManagerTest, APassedCheckAnswersAtOnceUntilInitDataBaseClearsIt) {
    server.On("GetLockVersion", "version\n1.0.0");
    DataBaseManager::CheckVersion({});
    ASSERT_TRUE(UntilQueueEmpty());
    ASSERT_TRUE(DataBaseManager::VersionChecked());
    int called = 0;
    DataBaseManager::CheckVersion([&] { ++called; });
    // The callback has already run when CheckVersion returns, and the call count stays at 1: the
    // stored result answers without a new request.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(server.Calls().size(), 1u);
    DataBaseManager::InitDataBase([&] { ++called; });
    // The flag is cleared inside InitDataBase itself, before any reply, so a second request goes
    // out and its callback waits for the queue.
    EXPECT_FALSE(DataBaseManager::VersionChecked());
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(called, 2);
    EXPECT_EQ(server.Calls().size(), 2u);
}

// Without a player id (no sign-in, or no passed check) nothing is sent and waiting callers get their answer at once.
TEST_F(DataBaseManagerTest, ClosedGateAnswersAtOnceWithoutSending) {
    std::optional<int64_t> version;
    bool gotSave = false;
    // Starts with a value, so that the empty result checked below must have come from the callback
    // and not from the initial state.
    std::optional<std::vector<uint8_t>> save = std::vector<uint8_t>{1};
    int bots = 0, top = 0;
    // Two stale entries show that a search that cannot be sent still empties the list from an
    // earlier one.
    DataBaseManager::BotsParams.resize(2);
    DataBaseManager::GetSaveVersion([&](int64_t v) { version = v; });
    DataBaseManager::GetSave([&](std::optional<std::vector<uint8_t>> s) {
        gotSave = true;
        save = std::move(s);
    });
    DataBaseManager::GetBotsParams(5, 4, [&] { ++bots; });
    // Unlike the save and opponent requests above, these four drop their callbacks when nothing
    // can be sent: `top` is still 0 after ten frames. Callers must not wait on them.
    DataBaseManager::GetTop([&](const auto&, const auto&) { ++top; });
    DataBaseManager::GetTopLocal([&](const auto&, const auto&) { ++top; });
    DataBaseManager::GetMyLeague([&](const auto&, const auto&) { ++top; });
    DataBaseManager::GetWeekLeague([&](const auto&, const auto&) { ++top; });
    DataBaseManager::SendSave({1, 2, 3}, 4);
    DataBaseManager::SendPlayerInfo();
    EXPECT_EQ(version, 0);
    EXPECT_TRUE(gotSave);
    EXPECT_FALSE(save);
    EXPECT_EQ(bots, 1);
    EXPECT_TRUE(DataBaseManager::BotsParams.empty());
    EXPECT_FALSE(DataBaseManager::CurrentCommand());
    Frames(10);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(server.Calls().size(), 0u);
}

TEST_F(DataBaseManagerTest, SaveVersionAndSaveAreReadFromTheFirstCell) {
    SignIn("p1");
    const std::vector<uint8_t> bytes{0, 1, 2, 250, 255};
    const std::string base64 = engine::io::Base64::Encode(bytes);
    // An unusable reply still runs both callbacks, with version 0 and no save. The second version
    // needs more than 32 bits, and in the same case a stray carriage return after valid Base64 is
    // enough to reject the save. In the last case the value sits in the second column, which is
    // not read.
    struct Case {
        std::string versionReply;
        int64_t version;
        std::string saveReply;
        std::optional<std::vector<uint8_t>> save;
    };
    const std::vector<Case> cases{
        {"version\n42", 42, "save\n" + base64, bytes},
        {"version\n9000000000", 9'000'000'000, "save\n" + base64 + "\r", std::nullopt},
        {"version\nlots", 0, "save\nnot base64!", std::nullopt},
        {"version", 0, "save", std::nullopt},
        {"version\n\t1", 0, "save\n\tAAAA", std::nullopt},
    };
    for (const Case& c : cases) {
        server.Once("GetSaveVersion", {.body = c.versionReply});
        server.Once("GetSave", {.body = c.saveReply});
        std::optional<int64_t> version;
        bool gotSave = false;
        std::optional<std::vector<uint8_t>> save;
        // Both requests are queued before a frame runs, and the queue works through them together.
        DataBaseManager::GetSaveVersion([&](int64_t v) { version = v; });
        DataBaseManager::GetSave([&](std::optional<std::vector<uint8_t>> s) {
            gotSave = true;
            save = std::move(s);
        });
        ASSERT_TRUE(UntilQueueEmpty());
        EXPECT_EQ(version, c.version) << c.versionReply;
        EXPECT_TRUE(gotSave) << c.saveReply;
        EXPECT_EQ(save, c.save) << c.saveReply;
    }
    const auto calls = server.Calls("GetSave");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].Arg(0).Text(), "p1");
    EXPECT_EQ(server.Calls("GetSaveVersion")[0].Arg(0).Text(), "p1");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "get save version from sql done"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "get save from sql done"));
}

TEST_F(DataBaseManagerTest, SendSavePostsTheStoreWithItsVersion) {
    SignIn("obrien");
    server.On("SetSave", "result\nOK");
    // Multiplying by an odd number and cutting to a byte runs through all 256 values, so the
    // encoding is tried on each of them. The 3000 bytes become 4000 Base64 characters, sent in a
    // POST body.
    std::vector<uint8_t> bytes(3000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    DataBaseManager::SendSave(bytes, 1234567890123);
    ASSERT_TRUE(UntilQueueEmpty());
    const auto calls = server.Calls("SetSave");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "POST");
    ASSERT_EQ(calls[0].call.args.size(), 3u);
    EXPECT_EQ(calls[0].Arg(0).Text(), "obrien");
    EXPECT_EQ(calls[0].Arg(1).Text(), "1234567890123");
    EXPECT_EQ(engine::io::Base64::Decode(calls[0].Arg(2).Text()), bytes);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "send save to sql done"));
}

TEST_F(DataBaseManagerTest, SendPlayerInfoUploadsThirteenValuesInOrder) {
    SignIn("p2");
    server.On("updateUser", "result\nOK");
    PlayerInfo::Init();
    PlayerStatsCounter::Init();
    StaticData::PlayerParams.Name = "Tom & 'Jerry'";
    StaticData::PlayerParams.Level = 3;
    StaticData::PlayerParams.Region = "\u0440\u0443";
    StaticData::PlayerParams.EquipedCards = {2, 5, 1};
    // The outer index is the tank id: tanks 0 to 3 have a single 0, and tank 4 has {3, 1, 2}.
    StaticData::Technologies = {{0}, {0}, {0}, {0}, {3, 1, 2}};
    // Experience is the progress within the current level, while the upload carries the total:
    // 3500 for level 3 plus 120.75, cut to 3620.
    PlayerInfo::Set(PlayerInfo::Param::Experience, 120.75f);
    using Stat = PlayerStatsCounter::StatType;
    // Fractions are cut off, not rounded, when statistics are uploaded: 11.9 goes out as 11 and
    // 1500.5 as 1500.
    PlayerStatsCounter::AddStat(Stat::DeathMatchStart, 11.9f);
    PlayerStatsCounter::AddStat(Stat::DeathMatchWon, 4);
    PlayerStatsCounter::AddStat(Stat::Death, 7);
    PlayerStatsCounter::AddStat(Stat::DeathMatchKill, 9);
    PlayerStatsCounter::AddStat(Stat::MoneyGain, 1500.5f);

    // Tank 3 goes as it is; tank 4 is sent as 0 but with its own technologies; no shots is an accuracy of 0.0.
    StaticData::PlayerParams.TankID = 3;
    // The arguments are fixed at the moment of the call, not when the request is sent. The tank
    // and shot counts change right after this, with the first upload still in the queue, and it
    // must keep tank 3 and accuracy 0.0.
    DataBaseManager::SendPlayerInfo();
    StaticData::PlayerParams.TankID = 4;
    PlayerStatsCounter::AddStat(Stat::BulletShot, 3);
    PlayerStatsCounter::AddStat(Stat::BulletHit, 1);
    DataBaseManager::SendPlayerInfo();
    ASSERT_TRUE(UntilQueueEmpty());

    const auto calls = server.Calls("updateUser");
    ASSERT_EQ(calls.size(), 2u);
    const auto& a = calls[0].call.args;
    ASSERT_EQ(a.size(), 13u);
    EXPECT_EQ(a[0].Text(), "p2");
    EXPECT_EQ(a[1].Text(), "Tom & 'Jerry'");
    EXPECT_EQ(a[2].Integer(), static_cast<int64_t>(Constants::AllExpToLevel(3) + 120.75f));
    EXPECT_EQ(a[3].Text(), "\u0440\u0443");
    EXPECT_EQ(a[4].Text(), "2|5|1");
    EXPECT_EQ(a[5].Integer(), 3);
    EXPECT_EQ(a[6].Text(), "0");
    EXPECT_EQ(a[7].Integer(), 11);
    EXPECT_EQ(a[8].Integer(), 4);
    EXPECT_EQ(a[9].Integer(), 7);
    EXPECT_EQ(a[10].Integer(), 9);
    EXPECT_EQ(a[11].value, "0.0");
    EXPECT_EQ(a[12].Integer(), 1500);
    const auto& b = calls[1].call.args;
    ASSERT_EQ(b.size(), 13u);
    EXPECT_EQ(b[5].Integer(), 0);
    EXPECT_EQ(b[6].Text(), "3|1|2");
    // One hit in three shots, written with three decimals. It goes as a bare number, not as a
    // quoted text.
    EXPECT_EQ(b[11].value, "0.333");
    EXPECT_EQ(b[11].kind, tbserver::SqlLiteral::Kind::Number);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "sql stats sended"), 2u);
}

TEST_F(DataBaseManagerTest, OpponentSearchFiltersRowsAndCallsBackFromItsCountdown) {
    SignIn("p3");
    StaticData::PlayerParams.Name = "Me";
    const Row columns{"id", "name", "exp", "tank"};
    // Row 2 carries the player's own name, row 4 repeats a name already taken, and row 5 has an
    // `exp` that is no number. None of them may become an opponent, and a bad row does not spoil
    // the rest.
    server.On("getBots", ReplyText(columns, {{"1", "Rook", "7000", "2"},
                                             {"2", "Me", "7100", "1"},
                                             {"3", "", "7200", "1"},
                                             {"4", "Rook", "7300", "0"},
                                             {"5", "Bad", "many", "0"},
                                             {"6", "Viper", "7400", "1"}}));
    int called = 0;
    // Taken before the request, because the 2 seconds are counted from the call and not from the
    // reply.
    const double start = Rt().TimeData().realtimeSinceStartup;
    DataBaseManager::GetBotsParams(5, 4, [&] { ++called; });
    // Small steps keep the time spent here short, so that the reply arrives well before the
    // countdown ends.
    ASSERT_TRUE(FramesUntil([] { return !DataBaseManager::CurrentCommand(); }, 0.0005f));

    const auto bots = server.Calls("getBots");
    ASSERT_EQ(bots.size(), 1u);
    const auto& args = bots[0].call.args;
    ASSERT_EQ(args.size(), 3u);
    // Level 5: k = 0.0813746; 7500 - k * 12600 = 6474.68 rounds to 6475; the upper bound is level 6's total.
    EXPECT_EQ(args[0].value, "6475");
    // The 7500 and 12600 in the lower bound are the totals of levels 4 and 5, so the range reaches
    // from somewhat below level 4 to the start of level 6.
    EXPECT_EQ(args[1].value, "18910");
    EXPECT_EQ(args[2].Integer(), 4);
    EXPECT_EQ(args[0].kind, tbserver::SqlLiteral::Kind::Number);
    std::vector<std::string> names;
    for (const auto& bot : DataBaseManager::BotsParams)
        names.push_back(bot.PlayerParams.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Rook", "Viper"}));
    // 7000 and not 7300: of two rows with the same name, the first one is kept.
    EXPECT_EQ(DataBaseManager::BotsParams[0].Experience, 7000);

    // The reply is in; the callback still waits for the 2 seconds of real time, which ignore the time scale.
    EXPECT_EQ(called, 0);
    engine::Time::SetTimeScale(0.0f);
    // The time already used is subtracted, which stops the clock 1.9 s after the call. The next
    // 0.2 s then carry it across the 2 s mark.
    Rt().RunForReal(static_cast<float>(start + 1.9 - Rt().TimeData().realtimeSinceStartup));
    EXPECT_EQ(called, 0);
    Rt().RunForReal(0.2f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "get bots from sql done"));
}

TEST_F(DataBaseManagerTest, ALateOpponentReplyStillFillsTheList) {
    SignIn("p4");
    // The request waits behind a slow one in the queue, so that its reply (at about 2.5 s, inside its own 2 s
    // time-out) comes after the 2 s the caller is given.
    server.Once("GetSaveVersion", {.body = "version\n0", .delay = 1000ms});
    DataBaseManager::GetSaveVersion([](int64_t) {});
    server.Once("getBots", {.body = ReplyText({"name"}, {{"Rook"}}), .delay = 1500ms});
    int called = 0;
    DataBaseManager::GetBotsParams(2, 1, [&] { ++called; });
    Rt().RunForReal(2.1f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(DataBaseManager::BotsParams.empty());
    // The slow reply arrives only now. It fills the list but does not run the callback again, so a
    // caller that went ahead with an empty list may find it filled later.
    ASSERT_TRUE(UntilQueueEmpty());
    ASSERT_EQ(DataBaseManager::BotsParams.size(), 1u);
    EXPECT_EQ(called, 1);
}

TEST_F(DataBaseManagerTest, LeaderboardRepliesPassThroughAndTextsAreQuoted) {
    SignIn("p5");
    // Holds characters with a meaning in SQL or in a URL, a line break and a non-ASCII letter.
    // They must reach the server unchanged, which takes both quoting and URL encoding.
    StaticData::PlayerParams.Region = "it's & #+%\n\u044f";
    const std::string top = ReplyText({"id", "name", "place"}, {{"1", "Rook", "1"}});
    for (const char* f : {"getTop", "getTopLocal", "getWeekLeagueRewardsTest", "getWeekLeagueExp"})
        server.On(f, top);
    std::vector<std::string> got;
    auto record = [&](const char* tag) {
        // `tag` is captured by value because the parameter of the outer lambda is gone by the time
        // a reply comes in. Columns and rows can be absent, so both are tested before use; the
        // reply here gives "name" + "Rook".
        return [&, tag](const SQLCommand::Columns& c, const SQLCommand::Rows& r) {
            got.push_back(std::string(tag) + ":" + (c && r ? c->at(1) + r->at(0).at(1) : "none"));
        };
    };
    DataBaseManager::GetTop(record("top"));
    DataBaseManager::GetTopLocal(record("local"));
    DataBaseManager::GetMyLeague(record("league"));
    DataBaseManager::GetWeekLeague(record("week"));
    ASSERT_TRUE(UntilQueueEmpty());
    // The order of the entries also shows that replies are delivered in the order of the calls.
    EXPECT_EQ(got, (std::vector<std::string>{"top:nameRook", "local:nameRook", "league:nameRook", "week:nameRook"}));
    const auto local = server.Calls("getTopLocal");
    ASSERT_EQ(local.size(), 1u);
    ASSERT_EQ(local[0].call.args.size(), 2u);
    EXPECT_EQ(local[0].Arg(0).Text(), "p5");
    EXPECT_EQ(local[0].Arg(1).Text(), "it's & #+%\n\u044f");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "get top from sql done"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "get local top from sql done"));
}

TEST_F(DataBaseManagerTest, ATextWithNulIsRefusedBeforeSending) {
    SignIn("p6");
    // The explicit length keeps the zero byte and the `u` behind it; built from the literal alone,
    // the string would end after `r`.
    StaticData::PlayerParams.Region = std::string("r\0u", 3);
    int called = 0;
    DataBaseManager::GetTopLocal([&](const auto&, const auto&) { ++called; });
    // Checked before any frame has run: the refusal happens within the call, leaves nothing in the
    // queue, and is reported only in the log, as the callback is not run.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Exception: DataBaseManager.GetTopLocal sql fail"));
    EXPECT_FALSE(DataBaseManager::CurrentCommand());
    Frames(5);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(server.Calls("getTopLocal").empty());
}

}  // namespace
