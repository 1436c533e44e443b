#include "EngineFixture.h"
#include "FakeGameServer.h"
#include "LeaderboardFixture.h"
#include "engine/core/Application.h"

#include <functional>

namespace leaderboardtest {
namespace {

using ShowType = LeaderboardWindow::LeaderboardShowType;

// The screen against a fake game server, signed in.
class LeaderboardPollingTest : public LeaderboardTest {
protected:
    LeaderboardPollingTest() {
        engine::Application::SetVersion("1.2.2");
        server.Once("GetLockVersion", {.body = "version\n1.0.0"});
        server.Once("Login", {.body = "id\nme"});
        DataBaseManager::InitDataBase({});
        GameCenterManager::KorvaldeAuthenticate();
        Until([] { return !DataBaseManager::CurrentCommand() && DataBaseManager::QueuedCount() == 0; });
    }

    // Frames of the virtual clock, with real time for the loopback peer between them, for `seconds` of game time
    // or until `done` holds.
    bool Until(const std::function<bool()>& done, float seconds = 10.0f) {
        return testsupport::FramesWithPeer(Rt(), done, seconds);
    }
    void Wait(float seconds) {
        Until([] { return false; }, seconds);
    }

    testsupport::FakeGameServer server;
};

TEST_F(LeaderboardPollingTest, AnOpenTabAsksOnceForAnEmptyTableAndAgainOnlyWhenShownOrRefreshed) {
    ASSERT_EQ(GameCenterManager::PlayerID(), "me");
    server.On("getTop", "id\tname\texp\tregion\tplace\n");
    server.On("getTopLocal", "id\tname\texp\tregion\tplace\n");
    server.On("getWeekLeagueExp", "id\tname\texp\tregion\tplace\tdeltaexp\n");
    server.On("updateUser", "result\nOK");
    LeaderboardWindow* window = OpenWindow();
    window->GetNode()->SetActive(true);

    // Each tab stays open for a while on its empty answer; the local sub-tab is the top's.
    for (ShowType type : {ShowType::WeekLeague, ShowType::Leaderboard}) {
        window->Show(type);
        Wait(3.0f);
    }
    window->ShowLeaderboardLocal();
    Wait(3.0f);
    EXPECT_EQ(server.Calls("getTop").size(), 1u);
    EXPECT_EQ(server.Calls("getWeekLeagueExp").size(), 1u);
    EXPECT_EQ(server.Calls("getTopLocal").size(), 1u);
    // An empty answer reads as an empty table, not as waiting.
    EXPECT_FALSE(window->ConnectingDots->ActiveSelf());

    window->TryRefreshRequest();
    Wait(3.0f);
    EXPECT_EQ(server.Calls("getTopLocal").size(), 2u);
    EXPECT_EQ(server.Calls("updateUser").size(), 1u);
}

TEST_F(LeaderboardPollingTest, AfterAFailureTheTableIsNotAskedForUntilTheBackOffHasPassed) {
    server.On("getTop",
              [](const testsupport::GameServerCall&) { return testsupport::ScriptedResponse{.status = 500}; });
    LeaderboardWindow* window = OpenWindow();
    window->GetNode()->SetActive(true);
    window->Show(ShowType::Leaderboard);
    ASSERT_TRUE(Until([&] { return server.Calls("getTop").size() == 1 && !DataBaseManager::CurrentCommand(); }));

    // Within the first 5 seconds a show sends nothing and says the table could not be had.
    window->Show(ShowType::Leaderboard);
    Wait(1.0f);
    EXPECT_EQ(server.Calls("getTop").size(), 1u);
    EXPECT_EQ(MessageOf(*window), "COULD NOT LOAD THE TABLE. TRY AGAIN LATER");
    Wait(4.5f);
    window->Show(ShowType::Leaderboard);
    ASSERT_TRUE(Until([&] { return server.Calls("getTop").size() == 2 && !DataBaseManager::CurrentCommand(); }));
    // The second failure in a row doubles the wait.
    Wait(6.0f);
    window->Show(ShowType::Leaderboard);
    Wait(1.0f);
    EXPECT_EQ(server.Calls("getTop").size(), 2u);
}

}  // namespace
}  // namespace leaderboardtest
