// The real game against the real server, both as their users start them: the game on its virtual clock (no
// --realtime), each run on its own store, which carries its own device id.
#include "GameRun.h"
#include "ServerProcess.h"
#include "ServerTestFixture.h"

#include "EngineFixture.h"
#include "engine/data/Prefs.h"
#include "engine/io/Base64.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "engine/platform/Device.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLStatement.h"
#include "server/store/Store.h"

#include <httplib.h>

#include <algorithm>
#include <string>

namespace servertest {
namespace {

class GameClientProgramTest : public testing::TestWithParam<Backend> {
protected:
    // One run of the game; its log is kept for the failure messages.
    std::string Play(const ServerProcess& server, const std::string& store, const std::string& arguments) {
        return PlayGame(server, dir, store, arguments);
    }

    static std::string DeviceOf(const std::filesystem::path& store) {
        engine::Prefs prefs(store);
        return prefs.GetString(engine::Device::UniqueIdentifierKey);
    }

    struct Player {
        std::string id, device, name;
        int64_t saveVersion = 0;
        size_t saveLength = 0;
    };
    static std::vector<Player> Players(const std::string& address) {
        std::vector<Player> players;
        tbserver::OpenStore(address)->Transact([&](tbserver::Connection& c) {
            const auto rows = c.Run("SELECT id, device, name, save_version, save FROM players");
            for (size_t r = 0; r < rows.rows.size(); ++r)
                players.push_back(
                    {rows.Text(r, 0), rows.Text(r, 1), rows.Text(r, 2), rows.Integer(r, 3), rows.Text(r, 4).size()});
        });
        return players;
    }
    static const Player* ByDevice(const std::vector<Player>& players, const std::string& device) {
        const auto it =
            std::find_if(players.begin(), players.end(), [&](const Player& p) { return p.device == device; });
        return it == players.end() ? nullptr : &*it;
    }

    std::filesystem::path dir = testsupport::MakeTempDir("game-client");
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_P(GameClientProgramTest, TwoPlayersSignInUploadTheirSavesAndProfilesAndSeeEachOtherInTheTops) {
    TestDatabase database(GetParam());
    if (database.Address().empty()) GTEST_SKIP() << database.SkipReason();
    ServerProcess server(database.Address());

    // The first player fights a battle, quits on its board, then comes back to the hangar and quits there.
    Play(server, "first", "--mission 0 --seconds 200");
    const std::string hangar = Play(server, "first", "--seconds 10");
    EXPECT_NE(hangar.find("FirstLevelLoad: opening Hungar"), std::string::npos) << hangar;
    // The second player, on another store and so another device, lands in the hangar as a returning player too.
    Play(server, "second", "--mission 0 --seconds 5");
    Play(server, "second", "--seconds 10");

    const std::string firstDevice = DeviceOf(dir / "first.sqlite");
    const std::string secondDevice = DeviceOf(dir / "second.sqlite");
    ASSERT_FALSE(firstDevice.empty());
    ASSERT_NE(firstDevice, secondDevice);
    const auto players = Players(database.Address());
    ASSERT_EQ(players.size(), 2u);
    const Player* first = ByDevice(players, firstDevice);
    const Player* second = ByDevice(players, secondDevice);
    ASSERT_TRUE(first && second);
    for (const Player* p : {first, second}) {
        EXPECT_EQ(p->id.front(), 'w');
        EXPECT_GE(p->id.size(), 33u) << "128 random bits as hex after the 'w'";
        EXPECT_FALSE(p->name.empty()) << "the hangar uploads the profile";
        EXPECT_GT(p->saveVersion, 0) << "the save offered as the last scene ended reached the server";
        EXPECT_GT(p->saveLength, 0u);
    }
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(first->name, second->name);

    // The world top as the second player asks for it: the first is in it by name, with no id of theirs.
    httplib::Client client("127.0.0.1", server.GamePort());
    const std::string statement = SQLStatement::SelectAllFrom("getTop").Text(second->id).Build();
    const auto result = client.Get(("/v3.php?req=" + httplib::detail::encode_query_param(statement)).c_str());
    ASSERT_TRUE(result && result->status == 200);
    SQLCommand::Columns columns;
    SQLCommand::Rows rows;
    SQLCommandGetValues::Split(result->body, columns, rows);
    ASSERT_TRUE(columns && rows);
    const auto nameColumn = std::find(columns->begin(), columns->end(), "name") - columns->begin();
    ASSERT_LT(static_cast<size_t>(nameColumn), columns->size());
    bool seen = false;
    for (const auto& row : *rows) {
        seen = seen || row.at(static_cast<size_t>(nameColumn)) == first->name;
        for (const std::string& cell : row)
            EXPECT_EQ(cell.find(first->id), std::string::npos);
    }
    EXPECT_TRUE(seen) << result->body;

    // A new store carrying the first player's device signs in as that player and takes the server's copy.
    {
        engine::Prefs fresh(dir / "again.sqlite");
        fresh.SetString(engine::Device::UniqueIdentifierKey, firstDevice);
        fresh.Save();
    }
    const std::string again = Play(server, "again", "--seconds 10");
    EXPECT_NE(again.find("SavePrefs: read from cloud success"), std::string::npos) << again;
    EXPECT_EQ(Players(database.Address()).size(), 2u);
}

// The game's store as the device keeps it: the map under "SavePrefsData", MS-NRBF in Base64.
engine::io::NrbfMap DeviceStore(const std::filesystem::path& file) {
    engine::Prefs prefs(file);
    return engine::io::NrbfReader::Read(engine::io::Base64::Decode(prefs.GetString("SavePrefsData"))).ReleaseMap();
}

TEST_P(GameClientProgramTest, TheGamesOwnSaveGrownToAMegabyteUploadsAndComesBackExactly) {
    TestDatabase database(GetParam());
    if (database.Address().empty()) GTEST_SKIP() << database.SkipReason();
    ServerProcess server(database.Address());
    Play(server, "grown", "--mission 0 --seconds 5");

    // The real save, grown by a megabyte of progress that does not compress, under a newer version so that the
    // next run keeps it over the server's copy and uploads it.
    std::string progress(1024 * 1024, ' ');
    uint32_t state = 12345;
    for (char& c : progress) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('!' + (state >> 16) % 94);
    }
    {
        engine::io::NrbfMap store = DeviceStore(dir / "grown.sqlite");
        ASSERT_FALSE(store.entries.empty());
        for (auto& [key, value] : store.entries)
            if (key.GetKind() == engine::io::NrbfValue::Kind::String && key.AsString() == "version")
                value = engine::io::NrbfValue::Int64(1000);
        store.entries.emplace_back(engine::io::NrbfValue::String("progress"), engine::io::NrbfValue::String(progress));
        engine::Prefs prefs(dir / "grown.sqlite");
        prefs.SetString("SavePrefsData", engine::io::Base64::Encode(engine::io::NrbfWriter::Write(store)));
        prefs.Save();
    }
    Play(server, "grown", "--mission 0 --seconds 5");
    const std::string device = DeviceOf(dir / "grown.sqlite");
    const auto players = Players(database.Address());
    const Player* player = ByDevice(players, device);
    ASSERT_TRUE(player);
    EXPECT_GE(player->saveVersion, 1000);
    EXPECT_GT(player->saveLength, 4u * 1024 * 1024 / 3) << "the grown save reached the server whole";

    // Another store of the same device takes the server's copy, progress and all, byte for byte.
    {
        engine::Prefs fresh(dir / "back.sqlite");
        fresh.SetString(engine::Device::UniqueIdentifierKey, device);
        fresh.Save();
    }
    const std::string back = Play(server, "back", "--seconds 10");
    EXPECT_NE(back.find("SavePrefs: read from cloud success"), std::string::npos) << back;
    const engine::io::NrbfMap store = DeviceStore(dir / "back.sqlite");
    const engine::io::NrbfValue* kept = store.Find(engine::io::NrbfValue::String("progress"));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->AsString() == progress) << "the progress came back changed";
}

INSTANTIATE_TEST_SUITE_P(Backends, GameClientProgramTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace servertest
