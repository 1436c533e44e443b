#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/display/AutotargetSupport.h"
#include "game/battle/display/PersMove.h"
#include "game/battle/display/TankRecover.h"
#include "game/battle/display/TargetDamage.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/display/UpperIndicatorScore.h"
#include "game/battle/world/AutoTargetController.h"
#include "game/battle/world/TankCameraControll.h"
#include "game/battle/world/TankController.h"
#include "game/battle/world/TankPhysics.h"
#include "game/battle/world/WeaponController.h"
#include "game/interface/EasyHideAnimator.h"

#include <functional>
#include <memory>
#include <string>

class Timer;
class WorldController;
namespace engine {
class Node;
}

// The in-battle display. For now the hub that a match needs: the fade, the scoreboard button, the player's tank and
// camera, the scoreboard and the match clock; the sub-panels come with the battle interface.
namespace FightUI {

class FightUI : public engine::Component {
public:
    FightUI() = default;
    FightUI(const FightUI&) = default;

    // The live display; none outside a battle scene.
    static inline engine::Ref<FightUI> instance;

    // ---- set in the template ----
    engine::Ref<EasyHideAnimator> StatisticsButton;
    engine::Ref<engine::ui::CanvasGroup> FadeCanvasGroup;
    engine::Ref<::TopPanel> TopPanel;
    engine::Ref<::AutoTargetController> AutoTargetController;
    // The battle camera's control; when unset, the one on the camera marker that Init gets.
    engine::Ref<TankCameraControll> CameraControll;
    engine::Ref<PersMove> MoveControl;
    // Parent of the pooled aim cursors.
    engine::Ref<engine::Node> WeaponCursorParent;
    engine::Ref<::TankRecover> TankRecover;
    engine::Ref<::FightUI::AutotargetSupport> AutotargetSupport;
    engine::Ref<::TargetDamage> TargetDamage;
    engine::Ref<::UpperIndicatorScore> UpperIndicatorScore;
    engine::Ref<engine::ui::Button> PauseButton;

    // Wires the display for a match; `cameraTransform` is the camera marker. Runs at every level start.
    void Init(::WorldController* worldController, engine::Node* cameraTransform);
    // Re-initialises the player's tank after a respawn.
    void PlayerReInit();
    // Fades the whole display out.
    void Hide();
    // True shows the binoculars panel in place of the top panel.
    void ShowBinoculars(bool show) { _binoculars = show; }
    bool BinocularsShown() const { return _binoculars; }
    // The scoreboard button's action.
    void ShowStatistics();

    // The display position of a world point on the battle camera; points behind the camera land at (-100, -100).
    engine::Vector2 GetScreenPosition(const engine::Vector3& position) const;

    // The parent of the display, under which the battle popups go; none without a display.
    static engine::Node* MainTransform();

    // The player's move input until the on-screen stick is wired: the tank stands.
    static TankPhysics::GetMoveDirection StickInput();

    engine::Camera* BattleCamera() const { return _camera->Get(); }
    bool Initialized() const { return *_initialized; }

    void Awake() override;
    void OnDestroy() override;

private:
    // The player's tank prepared as at every level start: the saved profile, its tank's technologies.
    void InitPlayerTank();

    bool _binoculars = false;
    engine::RunTimeState<engine::Ref<TankController>> _mechController;
    engine::RunTimeState<engine::Ref<::WeaponController>> _weaponController;
    engine::RunTimeState<engine::Ref<engine::Camera>> _camera;
    engine::RunTimeState<::WorldController*> _worldController;
    engine::RunTimeState<bool> _initialized;
};

// Flashes the screen edge on the side a hit came from.
class HitWarning {
public:
    static void ShowHitByDirection(const engine::Vector3& /*direction*/) {}
};

}  // namespace FightUI
