#include "game/battle/display/FightUI.h"

#include "engine/anim/UiTweens.h"
#include "engine/anim/UpdateMode.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/AutoTargetController.h"
#include "game/battle/world/TankCameraControll.h"
#include "game/battle/world/TankController.h"
#include "game/battle/world/WeaponController.h"
#include "game/core/common/Timer.h"
#include "game/core/player/StaticData.h"
#include "game/tutorials/HungarTutorial.h"
#include "game/tutorials/PolygonTutorial.h"

#include <vector>

ENGINE_REGISTER_COMPONENT(FightUI::FightUI)

namespace FightUI {

namespace {

constexpr float kMatchSeconds = 180.0f;
constexpr float kStarterMatchSeconds = 120.0f;
// The tutorial battle always runs the full length.
constexpr int32_t kTutorialBattleStep = 9;

}  // namespace

void FightUI::Awake() {
    instance = this;
}

void FightUI::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

engine::Node* FightUI::MainTransform() {
    return instance ? instance->GetNode()->Parent() : nullptr;
}

engine::Vector2 FightUI::GetScreenPosition(const engine::Vector3& /*position*/) const {
    return {-100.0f, -100.0f};
}

TankPhysics::GetMoveDirection FightUI::StickInput() {
    return [] { return engine::Vector2(0.0f); };
}

void FightUI::Init(::WorldController* worldController, engine::Node* cameraTransform) {
    if (FadeCanvasGroup) {
        FadeCanvasGroup->SetAlpha(0.0f);
        engine::UiTweens::Fade(FadeCanvasGroup.Get(), 1.0f, 1.0f);
    }
    if (StatisticsButton) {
        StatisticsButton->Init(false);
        if (!PolygonTutorial::isActive) StatisticsButton->InstantShow();
    }
    GetNode()->SetActive(true);
    *_worldController = worldController;

    MapActiveObject* player = WorldController::PlayerMachine.Get();
    _weaponController = engine::Ref<::WeaponController>(player ? player->GetComponent<::WeaponController>() : nullptr);
    _camera = engine::Ref<engine::Camera>(
        cameraTransform ? cameraTransform->GetComponentInChildren<engine::Camera>(true) : nullptr);

    FightMedals::Clear();

    _mechController = engine::Ref<TankController>(player ? player->GetComponent<TankController>() : nullptr);
    InitPlayerTank();

    if (!CameraControll && cameraTransform)
        CameraControll = cameraTransform->GetComponentInChildren<TankCameraControll>(true);
    if (CameraControll) {
        engine::Ref<::WeaponController> weapons = *_weaponController;
        CameraControll->Init(_mechController->Get(), AutoTargetController.Get(), cameraTransform,
                             [weapons](bool state) {
                                 if (weapons) weapons->SetSniperState(state);
                             });
        CameraControll->GetNode()->SetActive(true);
    } else {
        engine::Log::Error("FightUI: the battle camera has no TankCameraControll");
    }

    std::vector<MapActiveObject*> participants;
    if (player) participants.push_back(player);
    for (const auto& duelist : WorldController::TankDuelistList)
        if (duelist) participants.push_back(duelist->mapActiveObject());
    DeathmatchStatistics::Init(participants, GameController::instance.Get());

    if (!PolygonTutorial::isActive) {
        engine::Log::Info("Timer Start");
        float seconds = kMatchSeconds;
        if (HungarTutorial::GetStep() != kTutorialBattleStep && BotDifficulty::IsStarterBattle())
            seconds = kStarterMatchSeconds;
        ::TopPanel::StartTimer(seconds, [] {
            if (GameController::instance) GameController::instance->GameOver("");
        });
    } else {
        if (TopPanel) TopPanel->GetNode()->SetActive(false);
        if (StatisticsButton) StatisticsButton->InstantHide();
    }
    _initialized = true;
}

void FightUI::InitPlayerTank() {
    TankController* tank = _mechController->Get();
    if (!tank) {
        engine::Log::Error("FightUI: the battle has no player tank");
        return;
    }
    const ::PlayerParams profile = StaticData::PlayerParams;
    std::vector<int32_t> technologies;
    if (profile.TankID >= 0 && static_cast<size_t>(profile.TankID) < StaticData::Technologies.size())
        technologies = StaticData::Technologies[static_cast<size_t>(profile.TankID)];
    tank->PlayerParams = profile;
    tank->Init(profile, technologies, StickInput(), false, 1.0f, 1.0f);
}

void FightUI::PlayerReInit() {
    InitPlayerTank();
    ShowBinoculars(false);
}

void FightUI::Hide() {
    if (FadeCanvasGroup)
        engine::UiTweens::Fade(FadeCanvasGroup.Get(), 0.0f, 1.0f).SetUpdateMode(engine::UpdateMode::RealTime);
}

void FightUI::ShowStatistics() {
    DeathmatchStatistics::ShowInfo();
}

}  // namespace FightUI
