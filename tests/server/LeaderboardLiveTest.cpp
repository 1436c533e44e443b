// Two players of the real game, each with a battle behind them, look at the leaderboards through the game's own
// screen and request queue against the real server, on both backends.
#include "GameDataFixture.h"
#include "GameRun.h"
#include "ServerProcess.h"
#include "ServerTestFixture.h"

#include "EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/platform/Device.h"
#include "engine/render/Png.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Text.h"
#include "game/content/LeaderboardTemplates.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLStatement.h"
#include "game/core/settings/Settings.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/shared/LeaderboardWindow.h"
#include "server/store/Store.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace servertest {
namespace {

using ShowType = LeaderboardWindow::LeaderboardShowType;

// Plays both parts in one process: the real program fills the server's store, then this fixture
// signs in as each of those players and drives the game's window frame by frame. Settings and the
// leaderboard classes' state are shared by the whole process, so they are put back or reset around
// each use.
class LeaderboardLiveTest : public testsupport::GameDataTest, public testing::WithParamInterface<Backend> {
protected:
    LeaderboardLiveTest() : saved_(Korvalde::Content::Settings::Current()) {
        engine::Screen::SetResolution(1080, 1920, true);
        engine::Application::SetVersion("1.2.2");
        Korvalde::Content::RegisterLeaderboardTemplates(engine::Resources::Get());
        Korvalde::UI::RegisterInterfaceTemplates(Rt());
    }
    // The settings are restored from the copy taken before the constructor's body ran, so the
    // addresses SignInAs writes do not reach later tests.
    ~LeaderboardLiveTest() override {
        Korvalde::Content::Settings::Current() = saved_;
        Forget();
        std::filesystem::remove_all(dir);
    }

    // Clears the static state of the three classes, so that a list or player id left by one player
    // cannot satisfy the waits and checks made for the next.
    static void Forget() {
        LeaderboardWindow::ResetForTests();
        GameCenterManager::ResetForTests();
        DataBaseManager::ResetForTests();
    }

    // Gives up after `seconds`. A condition that is never true turns this into a plain wait of
    // that length, which Shoot and the local top check rely on.
    bool Until(const std::function<bool()>& done, float seconds = 10.0f) {
        return testsupport::FramesWithPeer(Rt(), done, seconds);
    }
    // Both parts are needed: the queue can be empty while its last command is still waiting for
    // its reply.
    bool QueueEmpty() {
        return Until([] { return !DataBaseManager::CurrentCommand() && DataBaseManager::QueuedCount() == 0; });
    }

    // Signs in as the device of a store the program used, through the game's own sign-in reply.
    void SignInAs(const ServerProcess& server, const std::string& store) {
        Forget();
        auto& settings = Korvalde::Content::Settings::Current();
        settings.GameServerAddress = "http://127.0.0.1:" + std::to_string(server.GamePort()) + "/";
        settings.TimeServerAddress = "http://127.0.0.1:" + std::to_string(server.TimePort()) + "/timestamp.php";
        // The id comes from the store PlayGame used, so the server already knows this device and
        // the login leads to the player that run created.
        const std::string device =
            engine::Prefs(dir / (store + ".sqlite")).GetString(engine::Device::UniqueIdentifierKey);
        ASSERT_FALSE(device.empty());
        DataBaseManager::InitDataBase({});
        DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandGetValues>(
            SQLStatement::SelectAllFrom("Login").Text("").Text(device).Text("deviceid").Build(),
            &GameCenterManager::OnKorvaldeAuthenticate));
        // The sign-in reply has to be handled before the version and the player id can be checked.
        // A failed ASSERT here leaves only this helper, so the caller must look at HasFatalFailure
        // itself.
        ASSERT_TRUE(QueueEmpty());
        ASSERT_TRUE(DataBaseManager::VersionChecked());
        ASSERT_FALSE(GameCenterManager::PlayerID().empty());
    }

    LeaderboardWindow* OpenWindow() {
        engine::Node* node = engine::Resources::Get().Instantiate("Screens/LeaderboardWindow");
        auto* window = node->GetComponent<LeaderboardWindow>();
        window->Init();
        window->InstantShow();
        return window;
    }

    // The names on the shown player rows, top to bottom, with a "*" on the framed one.
    static std::vector<std::string> ShownNames(const LeaderboardWindow& window) {
        std::vector<std::string> names;
        for (const auto& row : window.PlayersRows) {
            if (!row || !row->GetNode()->ActiveSelf()) continue;
            // The frame is one node that moves between rows, so a row counts as framed only when
            // the border hangs under it and is active. For rows A and B with the border on B this
            // gives "A", "B*".
            const bool framed = window.PlayerBorder->Parent() == row->GetNode() && window.PlayerBorder->ActiveSelf();
            names.push_back(row->name->GetText() + (framed ? "*" : ""));
        }
        return names;
    }

    // Read straight from the store, so the expected names do not depend on the server's
    // leaderboard answers.
    static std::vector<std::string> Names(const std::string& address) {
        std::vector<std::string> names;
        tbserver::OpenStore(address)->Transact([&](tbserver::Connection& c) {
            const auto rows = c.Run("SELECT name FROM players ORDER BY name");
            for (size_t r = 0; r < rows.rows.size(); ++r)
                names.push_back(rows.Text(r, 0));
        });
        return names;
    }

    // With TB_SCREENSHOT_DIR set, the screen as it stands, to look at.
    void Shoot(const std::string& name) {
        const char* shots = std::getenv("TB_SCREENSHOT_DIR");
        if (!shots) return;
        Until([] { return false; }, 0.5f);
        // The backend is part of the file name, so the runs on the two backends do not overwrite
        // each other's pictures.
        const std::string file = name + "-" + BackendName({GetParam(), 0}) + ".png";
        EXPECT_TRUE(
            engine::Png::WriteFile(std::filesystem::path(shots) / file, engine::ScreenCapture::ReadScreen(), false));
    }

    std::filesystem::path dir = testsupport::MakeTempDir("leaderboard-live");

private:
    Korvalde::Content::Settings saved_;
};

TEST_P(LeaderboardLiveTest, TwoPlayersAfterABattleEachSeeBothInTheWorldTopAndTheWeeklyLeague) {
    TestDatabase database(GetParam());
    // An empty address means this backend cannot be used here, so the test is skipped with the
    // reason.
    if (database.Address().empty()) GTEST_SKIP() << database.SkipReason();
    ServerProcess server(database.Address());
    // Each player takes two runs on one store: the first fights the battle, the second starts
    // again from that store and must reach the hangar.
    for (const char* store : {"first", "second"}) {
        PlayGame(server, dir, store, "--mission 0 --seconds 200");
        const std::string hangar = PlayGame(server, dir, store, "--seconds 10");
        EXPECT_NE(hangar.find("FirstLevelLoad: opening Hungar"), std::string::npos) << hangar;
    }
    const std::vector<std::string> names = Names(database.Address());
    ASSERT_EQ(names.size(), 2u);
    ASSERT_FALSE(names[0].empty());
    ASSERT_FALSE(names[1].empty());

    // Each player in turn is the viewer, so the same two names must appear both times with the
    // frame on a different player's row.
    for (const char* store : {"first", "second"}) {
        SignInAs(server, store);
        if (HasFatalFailure()) return;
        LeaderboardWindow* window = OpenWindow();
        window->Show(ShowType::Leaderboard);
        // The list alone is not enough, because ShownNames reads the rows; the wait also lasts
        // until the window has no refresh outstanding.
        ASSERT_TRUE(Until([] {
            return LeaderboardWindow::WorldTop().size() == 2 && !LeaderboardWindow::NeedRefresh();
        })) << store;
        std::vector<std::string> shown = ShownNames(*window);
        ASSERT_EQ(shown.size(), 2u) << store;
        // Exactly one row is the viewer's own, framed; the other is the other player.
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& n) { return n.back() == '*'; }), 1);
        // The mark has to go before sorting and comparing, since the store's names carry none:
        // "B*", "A" becomes "A", "B".
        for (std::string& name : shown)
            if (name.back() == '*') name.pop_back();
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, names) << store;
        if (std::string(store) == "first") Shoot("world-top");

        window->Show(ShowType::WeekLeague);
        ASSERT_TRUE(Until([] { return LeaderboardWindow::GetWeekLeague().size() == 2; })) << store;
        EXPECT_GE(LeaderboardWindow::GetWeekLeaguePlace(), 1) << store;
        // The outcome of this wait is not checked here; the row checks below decide.
        Until([] { return !LeaderboardWindow::NeedRefresh(); });
        const std::vector<std::string> week = ShownNames(*window);
        EXPECT_EQ(week.size(), 2u) << store;
        EXPECT_EQ(std::count_if(week.begin(), week.end(), [](const std::string& n) { return n.back() == '*'; }), 1)
            << store;
        if (std::string(store) == "first") Shoot("week-league");

        // A region nobody plays in: the local top answers empty, and the open tab does not ask again.
        const size_t asked = log.Count(engine::LogLevel::Info, "get local top from sql done");
        StaticData::PlayerParams.Region = "zz";
        window->Show(ShowType::Leaderboard);
        window->ShowLeaderboardLocal();
        // Runs the full five seconds instead of stopping at the first answer, since a repeated
        // request would only show up after it.
        Until([] { return false; }, 5.0f);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "get local top from sql done"), asked + 1) << store;
        EXPECT_TRUE(LeaderboardWindow::LocalTop().empty());
        EXPECT_TRUE(ShownNames(*window).empty());
        // The window goes, and a frame passes, before the next player's sign-in resets the state
        // and a new window is opened.
        engine::Destroy(window->GetNode());
        Rt().RunFrames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardLiveTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace servertest
