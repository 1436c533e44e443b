// Whole start-ups, from the first scene to the scene a player first sees, on the virtual clock against the fake
// game server.
#include "EngineFixture.h"
#include "FakeGameServer.h"
#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Base64.h"
#include "engine/io/NrbfWriter.h"
#include "engine/render/Screen.h"
#include "engine/text/DateTime.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/weapons/WeaponList.h"
#include "game/content/GameContent.h"
#include "game/core/common/Localizator.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/settings/Settings.h"
#include "game/core/sound/MainMusic.h"
#include "game/core/sound/SoundList.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/MissionData.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/notices/UpdateAvaible.h"
#include "game/hangar/shops/ShopWindowPurchasesList.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using engine::io::NrbfValue;

// Plays the start-up inside the test process: the fixture scripts a fake server, the first scene
// is loaded, and frames run until a test's condition holds. Tests steer the outcome through server
// answers and through a store written before the first scene loads, then read the result from the
// game's static state. That state outlives a single test, so it is cleared both before and after
// each one; a new static holder that start-up fills belongs in this list too.
void ResetStatics() {
    Timer::StopAll();
    DataBaseManager::ResetForTests();
    GameCenterManager::ResetForTests();
    DataBasePing::ResetForTests();
    SynchronizedTime::ResetForTests();
    Korvalde::SavePrefs::ResetForTests();
    StaticData::ResetForTests();
    StaticController::ResetForTests();
    PlayerInfo::ResetForTests();
    PlayerStatsCounter::ResetForTests();
    MissionData::ResetForTests();
    TankParamsList::ResetForTests();
    TechnologiesList::ResetForTests();
    WeaponList::ResetForTests();
    ShopWindowPurchasesList::ResetForTests();
    SoundList::ResetForTests();
    Korvalde::SoundManager::ResetForTests();
    MainMusic::ResetForTests();
    Localizator::ResetForTests();
    engine::text::DateTime::SetUtcNowSource({});
}

class StartUpScenario : public testsupport::EngineTest {
protected:
    // The statics are cleared before anything is set up, so nothing from an earlier test leaks in.
    // Program and server both say 1.2.2, which lets the version check pass unless a test scripts
    // another answer before starting.
    StartUpScenario() {
        ResetStatics();
        engine::Application::SetVersion("1.2.2");
        Korvalde::Content::RegisterGameContent(Rt());
        server.On("GetLockVersion", "version\n1.2.2");
    }
    // A destructor's body runs before members and bases are destroyed, so the server can still be
    // asked for violations and the statics let go of their objects while the engine fixture
    // exists.
    ~StartUpScenario() override {
        EXPECT_TRUE(server.Violations().empty());
        ResetStatics();
    }

    // Opens the first scene and runs frames, with a little real time for the loopback peer, until `done` holds or
    // about 10 seconds of real time have passed.
    bool StartUntil(const std::function<bool()>& done) {
        engine::SceneManager::LoadScene(Korvalde::Content::FirstSceneName);
        // The 3000 frames amount to 50 seconds of game time. The condition is tested before each
        // frame and once more after the loop, so one that comes true in the very last frame still
        // counts.
        for (int i = 0; i < 3000 && !done(); ++i) {
            Rt().Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // LoadLevel is empty until start-up has made it, and that counts as not gone yet.
    static bool OverlayGone() {
        return StaticController::LoadLevel && !StaticController::LoadLevel->GetNode()->ActiveSelf();
    }
    // Both parts are needed, because a scene can be the active one while the overlay still covers
    // it.
    static bool Opened(const char* scene) { return engine::SceneManager::ActiveSceneName() == scene && OverlayGone(); }

    // Writes a store as start-up will find it: the test's entries plus two version fields,
    // serialised as a map, encoded in Base64 and kept as one string preference. Call it before
    // StartUntil, since the store is loaded on the way to the first visible scene.
    void StoreOnDevice(std::vector<engine::io::NrbfEntry> entries) {
        entries.emplace_back(NrbfValue::String("version"), NrbfValue::Int64(1));
        entries.emplace_back(NrbfValue::String("globalversion"), NrbfValue::Int32(2));
        Prefs().SetString("SavePrefsData",
                          engine::io::Base64::Encode(engine::io::NrbfWriter::Write(NrbfValue::Map(entries))));
    }

    testsupport::FakeGameServer server;
};

TEST_F(StartUpScenario, FirstLaunchWithoutNetworkReachesTheTrainingGround) {
    auto down = [](const testsupport::GameServerCall&) { return testsupport::ScriptedResponse{.status = 503}; };
    // Replaces the good answer given by the fixture's constructor.
    server.On("GetLockVersion", down);
    server.On("Login", down);
    ASSERT_TRUE(StartUntil([] { return Opened("Tutorial"); }));
    EXPECT_FALSE(DataBaseManager::VersionChecked());
    EXPECT_FALSE(GameCenterManager::Autorized());
    EXPECT_TRUE(StaticData::_loaded);
    EXPECT_EQ(StaticData::CurrentScene, "Tutorial");
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), 0);
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("SessionCount", 0, false), 1);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NeverSleep);
    // The persistent objects outlive the first scene; its loader does not.
    EXPECT_TRUE(StaticController::Camera());
    EXPECT_TRUE(StaticController::BulletController);
    EXPECT_TRUE(SoundList::Loaded());
    EXPECT_TRUE(SynchronizedTime::Initialized());
    for (const char* line : {"FirstLevelLoad: checking the version", "FirstLevelLoad: loading the store",
                             "FirstLevelLoad: initialising the game state", "FirstLevelLoad: opening Tutorial"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, line)) << line;
}

TEST_F(StartUpScenario, AMissionFromOutsideOnAFreshStoreIsFoughtByAFinishedTutorialsPlayerInTheStarterTank) {
    auto down = [](const testsupport::GameServerCall&) { return testsupport::ScriptedResponse{.status = 503}; };
    server.On("Login", down);
    // This is a reference to the shared settings, not a copy, so the changed StartMission would
    // carry over into later tests.
    auto& settings = Korvalde::Content::Settings::Current();
    const auto before = settings.StartMission;
    settings.StartMission = 2;
    const bool opened =
        StartUntil([] { return StaticData::_loaded && engine::SceneManager::ActiveSceneName() == "City"; });
    // Put back before the assertion, because a failing ASSERT leaves the test at once and would
    // skip it.
    settings.StartMission = before;
    ASSERT_TRUE(opened);
    // The same value that the returning-player tests store in order to reach the hangar.
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), 13);
    EXPECT_EQ(StaticData::PlayerParams.TankID, StaticData::StarterTankID);
    EXPECT_FALSE(StaticData::PlayerParams.Name.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "FirstLevelLoad: a new player, " + StaticData::PlayerParams.Name +
                                                         ", goes straight into battle"));
}

TEST_F(StartUpScenario, NewerVersionOnTheServerStopsTheStartUpAtTheLockedNotice) {
    server.On("GetLockVersion", "version\n9.0.0");
    ASSERT_TRUE(StartUntil([] { return UpdateAvaible::Instance() != nullptr; }));
    // The notice alone does not prove a stop, so three more seconds run to give the start-up a
    // chance to move on behind it.
    Rt().RunFor(3.0f);
    EXPECT_TRUE(UpdateAvaible::Instance()->Locked());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), Korvalde::Content::FirstSceneName);
    // The store, the persistent objects and the sign-in all come after the version check, so none
    // of them may have been touched.
    EXPECT_FALSE(Korvalde::SavePrefs::Initialized());
    EXPECT_FALSE(StaticController::_instantiate);
    EXPECT_TRUE(server.Calls("Login").empty());
}

TEST_F(StartUpScenario, ReturningPlayerReachesTheHangarSignedIn) {
    server.On("Login", "id\nplayer7f3a");
    server.On("GetSaveVersion", "version\n0");
    // This entry is what separates a returning player from a new one: with 13 the start-up opens
    // Hungar, without it Tutorial.
    StoreOnDevice({{NrbfValue::String("HungarTutorial"), NrbfValue::Int32(13)}});
    ASSERT_TRUE(StartUntil([] { return Opened("Hungar"); }));
    EXPECT_TRUE(DataBaseManager::VersionChecked());
    EXPECT_EQ(GameCenterManager::PlayerID(), "player7f3a");
    EXPECT_EQ(server.Calls("GetSaveVersion").size(), 1u);
    EXPECT_EQ(StaticData::CurrentScene, "Hungar");
}

TEST_F(StartUpScenario, SecondInitChangesNothing) {
    ASSERT_TRUE(StartUntil([] { return Opened("Tutorial"); }));
    // Start-up sets NeverSleep, so a different value is put in first; a second Init that repeated
    // the work would overwrite it.
    engine::Screen::SetSleepTimeout(engine::Screen::SystemSetting);
    const auto sessions = Korvalde::SavePrefs::GetInt("SessionCount", 0, false);
    const auto version = Korvalde::SavePrefs::Version();
    auto* controller = StaticController::_instantiate.Get();

    bool ended = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // named variable that outlives the routine.
    auto wait = [&]() -> engine::Routine {
        co_await StaticData::Init(true);
        ended = true;
    };
    controller->StartRoutine(wait());
    // No frame has run since the routine started, so a repeated Init must finish without waiting.
    EXPECT_TRUE(ended);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::SystemSetting);
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("SessionCount", 0, false), sessions);
    EXPECT_EQ(Korvalde::SavePrefs::Version(), version);
    EXPECT_EQ(StaticController::_instantiate.Get(), controller);
}

TEST_F(StartUpScenario, TheRunningGamePingsStampsTheLastGoodPingAndHearsOfANewVersion) {
    server.On("Login", "id\nplayer7f3a");
    server.On("GetSaveVersion", "version\n0");
    // Newer than the running 1.2.2, while GetLockVersion still answers 1.2.2: the player hears of
    // an update but is not locked out.
    server.On("GetVersion", "version\n1.3.0");
    StoreOnDevice({{NrbfValue::String("HungarTutorial"), NrbfValue::Int32(13)}});
    ASSERT_TRUE(StartUntil([] { return Opened("Hungar"); }));
    const size_t atStart = server.Calls("GetVersion").size();
    EXPECT_GE(atStart, 1u) << "a ping as soon as the persistent objects exist";
    // Ten seconds of game time between pings while signed in.
    for (int i = 0; i < 1500 && server.Calls("GetVersion").size() < atStart + 2; ++i) {
        Rt().Tick(1.0f / 30.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(server.Calls("GetVersion").size(), atStart + 2);
    // The server counts a request before the game has handled the answer, so a few more frames let
    // the last reply arrive.
    for (int i = 0; i < 100 && !DataBasePing::IsOnline(); ++i) {
        Rt().Tick(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(DataBasePing::IsOnline());
    EXPECT_TRUE(DataBasePing::NewVersionAvaible());
    // The store is asked for the SHA1 of the key's name, not for the name itself.
    EXPECT_TRUE(Prefs().HasKey(Korvalde::SavePrefs::SHA1(DataBasePing::LastVerificationDateKey)));
    EXPECT_TRUE(DataBasePing::IsVerifiedUser());
}

}  // namespace
