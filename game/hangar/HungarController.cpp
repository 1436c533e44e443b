/*
 * Runs the hangar scene from entry to battle load. Awake publishes the instance and Start launches
 * the StartUp routine, which opens the windows and, once the tutorial is done, contacts the
 * server. StartMission settles tutorial step, fuel and opponents before the scene loads, either
 * directly or from the server's reply. The tutorial step steers most of these branches, and
 * StaticData carries the chosen mission and scene to the loader. League replies and adverts arrive
 * through static methods, so they also work with no hangar up.
 */
#include "game/hangar/HungarController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/text/CaseMapping.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/core/common/Localizator.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/LeagueList.h"
#include "game/core/tables/MissionData.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/bars/HungarTopBar.h"
#include "game/hangar/fuel/FuelInfoWindow.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/league/LeagueRewardWindow.h"
#include "game/hangar/notices/NewInUpdateWindow.h"
#include "game/hangar/notices/UpdateAvaible.h"
#include "game/hangar/profile/PlayerNameWindow.h"
#include "game/hangar/settings/SettingsWindow.h"
#include "game/hangar/shops/SalePopup.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/hangar/technologies/TechnoWindow.h"
#include "game/interface/ConnectingWindow.h"
#include "game/interface/ScreenController.h"
#include "game/services/IKorvalde.h"
#include "game/services/KorvaldeLocator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

ENGINE_REGISTER_COMPONENT(HungarController)

namespace {
// The battle's result table brings the between-battle advert.
const bool advertRegistered = (DeathmatchStatistics::betweenBattleAdvert = &HungarController::ShowAd, true);
}  // namespace

namespace {

constexpr int32_t TutorialDoneStep = LoadLevel::TutorialDoneStep;
// From this step on, StartMission asks the server for opponents.
constexpr int32_t ConnectingStep = 11;
constexpr int32_t FallbackTankID = 7;

// Treats the id as an index into the mission table, so with three missions 0 to 2 are found and -1
// or 3 give null. Callers must handle null.
const Mission* MissionOf(int32_t id) {
    const auto& missions = MissionData::Missions();
    if (id < 0 || static_cast<size_t>(id) >= missions.size()) return nullptr;
    return &missions[static_cast<size_t>(id)];
}

}  // namespace

void HungarController::Awake() {
    instance.Reset(this);
    if (TankShopWindow) TankShopWindow->ShowCurrentTank();
    TechnoWindow::CheckDelivery();
    Korvalde::SoundManager::PlayMusic("menu_music");
    DataBaseManager::CheckVersion(nullptr);
}

void HungarController::Start() {
    StartRoutine(StartUp());
}

engine::Routine HungarController::StartUp() {
    // The navigation outlives the hangar: back from a battle, the bottom bar it showed went with the old scene and
    // nothing is current, so the hangar opens on its home screen as it did on the first entry.
    if (Korvalde::UI::ScreenController::GetInstance() && !Korvalde::UI::ScreenController::GetCurrentScreen())
        Korvalde::UI::ScreenController::Show<HungarBottomBar>();
    if (Korvalde::UI::ScreenController::HasScreen<ShopWindow>()) Korvalde::UI::ScreenController::Init<ShopWindow>();
    if (DataBasePing::NewVersionAvaible()) UpdateAvaible::ShowStatic(false);
    NewInUpdateWindow::Show();
    // The rest runs a frame later, after the windows above have been requested.
    co_await engine::NextFrame();

    // Restores normal speed, whatever scale the previous scene left.
    engine::Time::SetTimeScale(1.0f);
    if (HungarTutorial) HungarTutorial->Init();
    if (StaticController::LoadLevel) StaticController::LoadLevel->SceneLoaded();
    // The program reached the hangar: the graphics settings did not crash it.
    Timer::StartTimer(
        0.1f, [] { Korvalde::SavePrefs::SetInt("FirstLaunchGraphic_fail", 0, false); }, true);
    Korvalde::UI::ScreenController::Show<HungarTopBar>();
    if (ExperienceWindow) {
        // The callback holds its own reference to the tutorial instead of this controller, and
        // tests it when the window hides. It is set before Init so that a hide from then on finds
        // it.
        engine::Ref<IHungarTutorial> tutorial = HungarTutorial;
        *ExperienceWindow->OnHide = [tutorial] {
            if (tutorial) tutorial->CheckActiveOnLevelUp();
        };
        ExperienceWindow->Init();
    }
    if (StaticData::PlayerParams.Name.empty()) Korvalde::UI::ScreenController::Init<PlayerNameWindow>();
    // A player still in the tutorial sends no profile and asks for no league here. Past it, a
    // selected tank that is not among the bought ones is replaced by the fallback tank.
    if (TutorialProgress::HungarStep() >= TutorialDoneStep) {
        DataBaseManager::SendPlayerInfo();
        DataBaseManager::GetMyLeague(&HungarController::OnLeagueGet);
        const auto& owned = StaticData::BoughtTanks;
        if (std::find(owned.begin(), owned.end(), StaticData::PlayerParams.TankID) == owned.end())
            StaticData::PlayerParams.TankID = FallbackTankID;
    }
    if (!SalePopup::Showed()) SalePopup::ShowStatic("hungar");
}

void HungarController::SetTutorialStep(int32_t step) {
    TutorialProgress::StoreHungarStep(step);
    TutorialProgress::SetRunningStep(step);
}

void HungarController::LoadScene() {
    if (StaticController::LoadLevel) StaticController::LoadLevel->LoadScene();
}

// Picks the first deathmatch in table order; if there is none, CurrentMission keeps its value.
void HungarController::LoadTraining() {
    StaticData::CurrentScene = "Tutorial";
    for (const Mission& mission : MissionData::Missions()) {
        if (mission.Type != Mission::MissionType::Deathmatch) continue;
        StaticData::CurrentMission = mission.ID;
        break;
    }
    LoadScene();
}

// The fraction is dropped before doubling, so the result is even: a Value of 5 gives 2 * 4 = 8,
// and 3.5 gives 2 * 2 = 4.
int32_t HungarController::BotCount(const Mission& mission) {
    return 2 * static_cast<int32_t>(std::trunc(mission.Value - 1.0f));
}

// The early returns for an unknown mission or too little fuel leave the instance set, because the
// hangar stays up.
void HungarController::StartMission() {
    const bool tutorial = TutorialProgress::hungarActive;
    if (tutorial) {
        const int32_t step = TutorialProgress::HungarStep();
        // Steps up to 5 lead to the training ground, whatever mission is chosen and with no fuel
        // spent; step 5 moves on to 6 first.
        if (step <= 5) {
            if (step == 5) SetTutorialStep(6);
            LoadTraining();
            instance.Reset();
            return;
        }
        // Advanced before the step is read again below. A player at 10 becomes 11 and gets
        // opponents from the server, while one at 8 becomes 9 and loads the scene directly.
        if (step == 8)
            SetTutorialStep(9);
        else if (step == 10)
            SetTutorialStep(11);
    }
    const Mission* mission = MissionOf(StaticData::CurrentMission);
    if (!mission) {
        engine::Log::Warning("HungarController: mission " + std::to_string(StaticData::CurrentMission) +
                             " is not in the mission table");
        return;
    }
    // Premium players pay nothing. Others pay when they can afford it; during the tutorial a
    // shortage lets the battle start unpaid, and otherwise it opens the fuel window and stops
    // here.
    if (!StaticData::IsPremium()) {
        const float cost = mission->FuelCost;
        if (PlayerInfo::Check(PlayerInfo::Param::Fuel, cost)) {
            PlayerInfo::Add(PlayerInfo::Param::Fuel, -cost);
        } else if (!tutorial) {
            Korvalde::UI::ScreenController::Show<FuelInfoWindow>();
            return;
        }
    }
    StaticData::CurrentScene = mission->LevelName;
    // Read afresh, as the tutorial branch may have just changed it.
    const int32_t step = TutorialProgress::HungarStep();
    if (step >= ConnectingStep) {
        ConnectingWindow::Show(engine::text::ToUpper(Localizator::s("connecting")));
        if (step >= TutorialDoneStep) DataBaseManager::SendPlayerInfo();
        // LoadScene is handed over as the callback, so the scene name must already be set. Being
        // static, it does not need the hangar instance that is cleared below.
        DataBaseManager::GetBotsParams(StaticData::PlayerParams.Level, BotCount(*mission),
                                       &HungarController::LoadScene);
    } else {
        LoadScene();
    }
    // From here a league reply counts as arriving without a hangar, so OnLeagueGet does not bring
    // the top bar back.
    instance.Reset();
}

void HungarController::StartMission(int32_t missionID) {
    if (TutorialProgress::hungarActive) {
        const int32_t step = TutorialProgress::HungarStep();
        // Same step limits as the other overload, but CurrentMission is left as it was.
        if (step <= 5) {
            if (step == 5) SetTutorialStep(6);
            StaticData::CurrentScene = "Tutorial";
            LoadScene();
            return;
        }
        if (step == 10) SetTutorialStep(11);
    }
    const Mission* mission = MissionOf(missionID);
    if (!mission) {
        engine::Log::Warning("HungarController: mission " + std::to_string(missionID) + " is not in the mission table");
        return;
    }
    // Stored after the lookup succeeds, so an unknown id leaves the previous choice in place.
    StaticData::CurrentMission = missionID;
    StaticData::CurrentScene = mission->LevelName;
    LoadScene();
}

// Called through DeathmatchStatistics::betweenBattleAdvert, which is assigned during static
// initialisation, so it must not depend on an instance.
void HungarController::ShowAd() {
    if (TutorialProgress::HungarStep() < TutorialDoneStep || StaticData::IsPremium()) return;
    Korvalde::IKorvalde* layer = Korvalde::KorvaldeLocator::getPlugin();
    // Above level 2 each third advert is a rewarded video: counts 0 and 1 show interstitials, 2
    // the video, 3 and 4 interstitials, 5 the video. Calls that return early do not advance the
    // count, but adverts at lower levels do.
    if (StaticData::PlayerParams.Level > 2 && _adCounter % 3 == 2)
        layer->ShowRewardedVideoAd(nullptr, nullptr);
    else
        layer->ShowInterstitial();
    ++_adCounter;
}

// Reads the first row alone, and changes the profile only after the reply has been parsed and
// checked.
void HungarController::OnLeagueGet(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows) {
    if (!columns || !rows || rows->empty()) return;
    DataBaseManager::LeagueAndReward reply;
    // A row that cannot be parsed ends in a warning and leaves the league as it was.
    try {
        reply = DataBaseManager::LeagueAndReward(*columns, rows->front());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("HungarController: the league reply cannot be read, it is ignored: ") +
                             e.what());
        return;
    }
    // A league the table lacks would make the profile unreadable for every later league test; a reward row outside
    // failed / rewarded / promoted pays nothing sensible.
    if (!LeagueList::HasLeague(reply.League) ||
        (reply.RewardGain && (reply.RewardIndex < 0 || reply.RewardIndex > 2))) {
        engine::Log::Warning("HungarController: the league reply names league " + std::to_string(reply.League) +
                             " and reward " + std::to_string(reply.RewardIndex) + ", it is ignored");
        return;
    }
    // Kept before the overwrite, because the reward window is given both the old and the new
    // league.
    const int32_t lastLeague = StaticData::PlayerParams.League;
    StaticData::PlayerParams.League = reply.League;
    if (reply.RewardGain) {
        // The same reply can arrive after the hangar has gone; the reward window is told which
        // case it is, and the top bar is shown again only with a hangar up.
        const bool hangarUp = instance.Get() != nullptr;
        LeagueRewardWindow::ShowStatic(reply.League, reply.RewardIndex, lastLeague, hangarUp);
        if (hangarUp) Korvalde::UI::ScreenController::Show<HungarTopBar>();
    }
    engine::Log::Info("League and Reward gotten: " + std::to_string(reply.League) + ", " +
                      (reply.RewardGain ? "True" : "False") + ", " + std::to_string(reply.RewardIndex));
}

void HungarController::Settings() {
    SettingsWindow::Show();
}

void HungarController::SaveState() {
    // A hangar torn down with the store already closed has nothing to write into.
    if (Korvalde::SavePrefs::Initialized()) StaticData::Save();
}

void HungarController::OnQuit() {
    SaveState();
}

void HungarController::OnDestroy() {
    // Leaves the reference alone if another hangar has registered itself in the meantime.
    if (instance.Get() == this) instance.Reset();
    Timer::StopAll();
    // Leaving the hangar keeps what was bought in it, whatever happens to the process next.
    SaveState();
    // Follows SaveState, so the current StaticData is saved before the cloud copy is requested.
    if (Korvalde::SavePrefs::Initialized()) Korvalde::SavePrefs::SaveToCloud(nullptr, false);
}
