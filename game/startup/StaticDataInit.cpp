// The start-up's part of StaticData: the initialisation steps and the advertising set-up.
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/render/Screen.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/weapons/WeaponList.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/sound/SoundList.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/MissionData.h"
#include "game/hangar/profile/NameGenerator.h"
#include "game/hangar/profile/PlayerNameWindow.h"
#include "game/hangar/shops/ShopWindowPurchasesList.h"
#include "game/services/KorvaldePlugin.h"
#include "game/shared/PlayerNameText.h"

#include <stdexcept>

engine::Routine StaticData::Init(bool withDelays) {
    // Each step needs the one before it: currencies and the mission table exist before the player state is read,
    // and the overlay exists before the loader hands over to it.
    if (_loaded) co_return;
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    if (withDelays) co_await engine::NextFrame();
    PlayerInfo::Init();
    WeaponList::Init();
    if (withDelays) co_await engine::NextFrame();
    MissionData::Init();
    SynchronizedTime::Init();
    if (withDelays) co_await engine::NextFrame();
    SoundList::Init();
    if (withDelays) co_await engine::NextFrame();
    PlayerStatsCounter::Init();
    ShopWindowPurchasesList::Init();
    if (withDelays) co_await engine::NextFrame();
    StaticController::Load();
    if (withDelays) co_await engine::NextFrame();
    Load();
    NameNewPlayer();
    if (withDelays) co_await engine::NextFrame();
    InitAd();
    if (withDelays) co_await engine::NextFrame();
    _loaded = true;
}

// The training ground and the first battles come before the hangar's name screen, and their logs and boards show
// the player's name: a new player is named as soon as the state is read.
void StaticData::NameNewPlayer() {
    if (!PlayerParams.Name.empty()) return;
    PlayerNameWindow::CheckPlayerRegion();
    PlayerParams.Name = PlayerNameText::Clean(NameGenerator::GetName());
    engine::Log::Info("StaticData: the new player is named " + PlayerParams.Name);
}

void StaticData::InitAd() {
    auto* plugin = engine::FindObjectOfType<Korvalde::KorvaldePlugin>(true);
    if (!plugin) {
        engine::Node* node = engine::Resources::Get().Instantiate("Prefab/KorvaldeAdsPlugin");
        plugin = node ? node->GetComponent<Korvalde::KorvaldePlugin>() : nullptr;
        if (!plugin) throw std::runtime_error("StaticData: the template Prefab/KorvaldeAdsPlugin is missing");
    }
    plugin->Init();
    plugin->HideBanner();
    SendSessionAnalitics();
}

void StaticData::SendSessionAnalitics() {
    const int32_t count = Korvalde::SavePrefs::GetInt("SessionCount", 0, false);
    Korvalde::SavePrefs::SetInt("SessionCount", count + 1, false);
    engine::Log::Info("Analytics: session start event sent");
}
