/*
 * Drives the whole game for the flow tests: it resets shared state, scripts the server's replies,
 * prepares a stored player, runs the start-up and taps widgets. A test first calls StoreOnDevice,
 * then StartUpToTheHangar, and from then on finds and taps nodes while frames pass. The values
 * written before the start-up reach the game only through the device's preferences, because memory
 * is cleared in between. Taps go through the event system's raycast, so a covered widget can't be
 * pressed.
 */
#include "HangarFlowScenarioFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/text/DateTime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/GameWonWindow.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/weapons/WeaponList.h"
#include "game/content/GameContent.h"
#include "game/core/common/EmptyBehaviour.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/sound/MainMusic.h"
#include "game/core/sound/SoundList.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/MissionData.h"
#include "game/core/tables/TankParamsList.h"
#include "game/core/tables/TechnologiesList.h"
#include "game/hangar/fuel/FuelController.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/shops/ShopWindowPurchasesList.h"
#include "game/interface/ScreenController.h"

#include <chrono>
#include <thread>

namespace hangarflow {

namespace {

// The scripted finger, clear of the mouse and of the battle display's fingers.
constexpr int kFinger = 31;

// The statics a whole run touches beyond the tables and the player state.
void ResetRunStatics() {
    Timer::StopAll();
    DataBaseManager::ResetForTests();
    GameCenterManager::ResetForTests();
    DataBasePing::ResetForTests();
    StaticController::ResetForTests();
    WeaponList::ResetForTests();
    ShopWindowPurchasesList::ResetForTests();
    SoundList::ResetForTests();
    Korvalde::SoundManager::ResetForTests();
    MainMusic::ResetForTests();
    Korvalde::UI::ScreenController::ResetForTests();
    ExperienceWindow::ResetForTests();
    // A result left from an earlier test would end the wait for LastShown.has_value() before this
    // battle's window opens.
    GameWonWindow::LastShown.reset();
}

// A node counts as under itself, and a null node is under nothing.
bool IsUnder(const engine::Node* node, const engine::Node* root) {
    for (; node; node = node->Parent())
        if (node == root) return true;
    return false;
}

}  // namespace

HangarFlowScenarioTest::HangarFlowScenarioTest() {
    ResetRunStatics();
    engine::Application::SetVersion("1.2.2");
    engine::Screen::SetResolution(1080, 1920, false);
    Korvalde::Content::RegisterGameContent(Rt());
    server.On("GetLockVersion", "version\n1.2.2");
    server.On("GetVersion", "version\n1.2.2");
    // No player id: the per-player requests answer themselves.
    server.On("Login", [](const testsupport::GameServerCall&) { return testsupport::ScriptedResponse{.status = 503}; });
    // The reply is the same instant that StoreOnDevice gives the device clock, so the two agree.
    server.OnTime([] { return testsupport::ScriptedResponse{.body = std::to_string(kServerTime)}; });
}

HangarFlowScenarioTest::~HangarFlowScenarioTest() {
    // Checked in the destructor, so it covers every request made in the test's body.
    EXPECT_TRUE(server.Violations().empty());
    ResetRunStatics();
}

void HangarFlowScenarioTest::StoreOnDevice(const ReturningPlayer& player) {
    Korvalde::SavePrefs::SetInt("HungarTutorial", 13, false);
    PlayerInfo::Init();
    PlayerInfo::Set(PlayerInfo::Param::Money, player.money);
    PlayerInfo::Set(PlayerInfo::Param::PremiumMoney, player.crystals);
    PlayerInfo::Set(PlayerInfo::Param::Fuel, player.fuel);
    PlayerInfo::Set(PlayerInfo::Param::Experience, player.experience);
    StaticData::PlayerParams.Name = "Returner";
    StaticData::PlayerParams.Level = player.level;
    StaticData::PlayerParams.TankID = StaticData::StarterTankID;
    StaticData::BoughtTanks = {StaticData::StarterTankID};
    // With 650, the stored stamp is 1798416000 - 650 = 1798415350; with no value, no stamp is
    // written here.
    if (player.lastFuelSecondsAgo) {
        const auto lastFuel = engine::text::DateTime::FromUnixSeconds(kServerTime - *player.lastFuelSecondsAgo);
        Korvalde::SavePrefs::Set<int64_t>(FuelController::LastFuelKey, lastFuel.Ticks(), true);
    }
    StaticData::Save();
    engine::Prefs::Get().Save();
    // Memory may be cleared only after both saves above, or the player's values would be lost
    // before they reach the preferences.
    ResetGameState();
    Korvalde::SavePrefs::ResetForTests();
    // The source returns the same instant at each call and doesn't move on with the frames.
    engine::text::DateTime::SetUtcNowSource(
        [] { return engine::text::DateTime::FromUnixSeconds(kServerTime).Ticks(); });
}

bool HangarFlowScenarioTest::StartUpToTheHangar() {
    engine::SceneManager::LoadScene(Korvalde::Content::FirstSceneName);
    // The scene alone isn't enough: the loading overlay must exist and be switched off too.
    const auto up = [] {
        return engine::SceneManager::ActiveSceneName() == "Hungar" && StaticController::LoadLevel &&
               !StaticController::LoadLevel->GetNode()->ActiveSelf();
    };
    // The loopback peers answer on their own threads; a little real time lets them.
    for (int i = 0; i < 3000 && !up(); ++i) {
        // At most 3000 frames run, which is 50 seconds of virtual time and at least 3 seconds of
        // real sleep.
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, because the last permitted frame may be the one that brings the hangar up.
    return up();
}

void HangarFlowScenarioTest::LoadStoreAgain() {
    engine::Prefs::Get().Save();
    ResetGameState();
    Korvalde::SavePrefs::ResetForTests();
    bool loaded = false;
    auto* host = engine::Node::Create("StoreReader")->AddComponent<EmptyBehaviour>();
    // The load is a routine, so it needs a live node to run on and frames to advance it.
    host->StartRoutine(Korvalde::SavePrefs::Load([&loaded] { loaded = true; }, false));
    ASSERT_TRUE(RunUntil([&loaded] { return loaded; }, 5.0f)) << "the store loads from the device";
    StaticData::Load();
    PlayerInfo::Init();
}

// Only nodes with a RectTransform are searched, and inactive ones are skipped; of several matches
// the first found wins.
engine::Node* HangarFlowScenarioTest::FindShown(std::string_view name, engine::Node* root) {
    for (engine::ui::RectTransform* rect : engine::FindObjectsOfType<engine::ui::RectTransform>()) {
        engine::Node* node = rect->GetNode();
        if (node->Name() == name && node->ActiveInHierarchy() && (!root || IsUnder(node, root))) return node;
    }
    return nullptr;
}

bool HangarFlowScenarioTest::OnTop(engine::Node* node, engine::Node* owner) {
    if (!node || !node->ActiveInHierarchy()) return false;
    const engine::ui::RectTransform* rect = engine::ui::RectTransform::Find(*node);
    if (!rect) return false;
    const auto hits = engine::ui::EventSystem::Get().RaycastAll(rect->ScreenCenter());
    // Only the front hit counts. Given an owner, the hit is tested against that owner instead of
    // the node.
    return !hits.empty() && IsUnder(hits.front().node.Get(), owner ? owner : node);
}

bool HangarFlowScenarioTest::Tap(engine::Node* node) {
    if (!OnTop(node)) return false;
    // Find needs no null check here, since OnTop has already failed for a node without a
    // rectangle.
    const engine::Vector2 at = engine::ui::RectTransform::Find(*node)->ScreenCenter();
    engine::ui::EventSystem::Get().Touch(kFinger).Down(at).Up();
    return true;
}

bool HangarFlowScenarioTest::TapWhenShown(std::string_view name, float seconds, engine::Node* root) {
    // The name is looked up again on each try, so a node created during the wait is found, and the
    // first successful tap ends the wait.
    return RunUntil([&] { return Tap(FindShown(name, root)); }, seconds);
}

}  // namespace hangarflow
