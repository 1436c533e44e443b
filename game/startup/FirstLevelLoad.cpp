#include "game/startup/FirstLevelLoad.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/settings/Settings.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/MissionData.h"
#include "game/hangar/HungarController.h"
#include "game/hangar/profile/NameGenerator.h"
#include "game/interface/AutorizationErrorWindow.h"
#include "game/shared/PlayerNameText.h"

#include <algorithm>
#include <cstdio>
#include <string>

void FirstLevelLoad::Awake() {
    engine::Time::SetTimeScale(1.0f);
    if (connectingErrorPopup) connectingErrorPopup->Init();
    ShowNote("LoadSceneNote0");
    Korvalde::SavePrefs::Init();
    Autorization();
}

void FirstLevelLoad::ShowNote(const char* key) {
    if (LoadingNote) LoadingNote->SetText(Localizator::s(key));
}

void FirstLevelLoad::Autorization() {
    engine::Log::Info("FirstLevelLoad: checking the version");
    engine::Ref<FirstLevelLoad> self = this;
    DataBaseManager::InitDataBase([self] {
        if (!self) return;
        engine::Log::Info("FirstLevelLoad: signing in");
        // The sign-in ends one way or another (at most its time-out); the store load waits for it so that the
        // server copy can be asked for.
        GameCenterManager::KorvaldeAuthenticate([self] {
            if (self) self->LoadSaves();
        });
    });
}

void FirstLevelLoad::LoadSaves() {
    engine::Log::Info("FirstLevelLoad: loading the store");
    DataBasePing::GameCenterAutorized();
    ShowNote("LoadSceneNote1");
    engine::Ref<FirstLevelLoad> self = this;
    StartRoutine(Korvalde::SavePrefs::Load(
        [self] {
            if (self) self->StartRoutine(self->Init());
        },
        true));
}

namespace {

// From this hangar tutorial step on the first-visit tutorial is over.
constexpr int32_t kReturningPlayerStep = 13;

// The battle asked for on the command line takes the hangar's place as the first scene.
const Mission* OpenStartMission(int32_t id) {
    const std::vector<Mission>& missions = MissionData::Missions();
    const auto it = std::find_if(missions.begin(), missions.end(), [id](const Mission& m) { return m.ID == id; });
    if (it == missions.end()) {
        engine::Log::Error("FirstLevelLoad: no mission " + std::to_string(id) + " in the mission table");
        return nullptr;
    }
    StaticData::CurrentMission = static_cast<int32_t>(it - missions.begin());
    StaticData::CurrentScene = it->LevelName;
    return &*it;
}

// A battle opened from outside is a returning player's, so that none of the tutorial battles' paths apply: the
// player is left as the end of the hangar tutorial leaves a new one, in the starter tank and with a name, before the
// state is read (the tutorial tank of the steps up to 12 would otherwise replace the player's own).
void MakeReturningPlayer() {
    using Korvalde::SavePrefs;
    if (SavePrefs::GetInt("HungarTutorial", 0, false) >= kReturningPlayerStep) return;
    SavePrefs::SetInt("HungarTutorial", kReturningPlayerStep, false);
    if (!SavePrefs::HasKey("PlayerParams_str", true) && !SavePrefs::HasKey("PlayerParams", true)) {
        PlayerParams profile;
        profile.TankID = StaticData::StarterTankID;
        profile.Name = PlayerNameText::Clean(NameGenerator::GetName());
        SavePrefs::SetString("PlayerParams_str", profile.ToString(), true);
        engine::Log::Info("FirstLevelLoad: a new player, " + profile.Name + ", goes straight into battle");
    }
    SavePrefs::Save();
}

void LoadCurrentScene() {
    if (StaticController::LoadLevel) StaticController::LoadLevel->LoadScene();
}

}  // namespace

engine::Routine FirstLevelLoad::Init() {
    engine::Log::Info("FirstLevelLoad: initialising the game state");
    ShowNote("LoadSceneNote2");
    const std::optional<int32_t> mission = Korvalde::Content::Settings::Current().StartMission;
    if (mission) MakeReturningPlayer();
    co_await StaticData::Init(true);
    const Mission* opened = mission ? OpenStartMission(*mission) : nullptr;
    engine::Log::Info("FirstLevelLoad: opening " + StaticData::CurrentScene);
    if (!opened) {
        StaticController::LoadLevel->LoadScene();
        co_return;
    }
    // The road of the hangar's battle button: opponents near the player's experience come from the server first
    // (offline the battle loads at once, with generated bots).
    DataBaseManager::GetBotsParams(StaticData::PlayerParams.Level, HungarController::BotCount(*opened),
                                   &LoadCurrentScene);
}

namespace {
std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char cell[4];
    for (uint8_t b : bytes) {
        std::snprintf(cell, sizeof cell, "%02x ", b);
        out += cell;
    }
    return out;
}
}  // namespace

void FirstLevelLoad::Test(int64_t num) {
    using Korvalde::SavePrefs;
    const auto plain = SavePrefs::SerializeToBytes(num);
    engine::Log::Info(Hex(plain));
    const auto cipher = SavePrefs::EncryptByRijndael(plain);
    engine::Log::Info(Hex(cipher));
    const auto back = SavePrefs::DecryptByRijndael(cipher);
    engine::Log::Info(Hex(back));
    engine::Log::Info("result:" + std::to_string(SavePrefs::DeserializeFromBytes<int64_t>(back)));
}
