/*
 * Gives each server test a clean start and drives frames until the fake server's replies have been
 * handled. The statics are reset before and after each test, while SignIn scripts the replies and
 * then pumps frames through UntilQueueEmpty and FramesUntil.
 */
#include "ServerFixture.h"

#include "engine/core/Application.h"
#include "engine/text/DateTime.h"
#include "game/battle/match/GameController.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/common/Timer.h"

#include <chrono>
#include <thread>

namespace servertest {
namespace {

void ResetStatics() {
    Timer::StopAll();
    DataBaseManager::ResetForTests();
    GameCenterManager::ResetForTests();
    DataBasePing::ResetForTests();
    SynchronizedTime::ResetForTests();
    GameController::isGame = false;
    engine::text::DateTime::SetUtcNowSource({});
}

}  // namespace

ServerTest::ServerTest() {
    ResetStatics();
    Korvalde::SavePrefs::StartForTests();
    engine::Application::SetVersion("1.2.2");
}

ServerTest::~ServerTest() {
    // front() is evaluated only when the check fails, so it is not called on an empty list.
    EXPECT_TRUE(server.Violations().empty()) << server.Violations().front();
    ResetStatics();
    Korvalde::SavePrefs::ResetForTests();
}

bool ServerTest::FramesUntil(const std::function<bool()>& done, float frameSeconds) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) return true;
        Rt().Tick(frameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Catches a condition met by the last tick.
    return done();
}

bool ServerTest::UntilQueueEmpty() {
    return FramesUntil([] { return !DataBaseManager::CurrentCommand() && DataBaseManager::QueuedCount() == 0; });
}

void ServerTest::SignIn(const std::string& id) {
    // Replies are scripted before the requests start. The lock version 1.0.0 lies below the
    // constructor's 1.2.2.
    server.Once("GetLockVersion", {.body = "version\n1.0.0"});
    server.Once("Login", {.body = "id\n" + id});
    DataBaseManager::InitDataBase({});
    GameCenterManager::KorvaldeAuthenticate();
    // A failed ASSERT leaves SignIn, not the calling test.
    ASSERT_TRUE(UntilQueueEmpty());
    ASSERT_TRUE(DataBaseManager::VersionChecked());
    ASSERT_EQ(GameCenterManager::PlayerID(), id);
}

}  // namespace servertest
