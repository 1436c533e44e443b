#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/display/AutotargetSupport.h"
#include "game/battle/display/BinocularsPanel.h"
#include "game/battle/display/PersMove.h"
#include "game/battle/display/ShotButton.h"
#include "game/battle/display/TankRecover.h"
#include "game/battle/display/TargetDamage.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/display/UpperIndicatorScore.h"
#include "game/battle/display/WeaponCursorObject.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/battle/world/tank/TankController.h"
#include "game/battle/world/tank/TankPhysics.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/battle/world/weapons/Weapon.h"
#include "game/battle/world/weapons/WeaponController.h"
#include "game/interface/EasyHideAnimator.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Timer;
class WorldController;
namespace engine {
class Node;
struct Sprite;
}  // namespace engine

// The in-battle display: the hub that wires every panel to the player's tank when a match starts, and the
// projection and popup parent of every floating marker.
namespace FightUI {

class FightUI : public engine::Component {
public:
    FightUI() = default;
    FightUI(const FightUI&) = default;

    // The live display; none outside a battle scene.
    static inline engine::Ref<FightUI> instance;

    // ---- set in the template ----
    engine::Ref<PersMove> MoveControl;
    // The battle camera's control; when unset, the one on the camera marker that Init gets.
    engine::Ref<TankCameraControll> CameraControll;
    // Parent of the pooled aim cursors.
    engine::Ref<engine::Node> WeaponCursorParent;
    engine::Ref<::AutoTargetController> AutoTargetController;
    engine::Ref<ShotButton> MachinegunShot;
    engine::Ref<ShotButton> SpecialShot;
    engine::Ref<ShotButton> ActionButton;
    engine::Ref<::TankRecover> TankRecover;
    engine::Ref<::FightUI::AutotargetSupport> AutotargetSupport;
    engine::Ref<::TopPanel> TopPanel;
    engine::Ref<::BinocularsPanel> BinocularsPanel;
    engine::Ref<::TargetDamage> TargetDamage;
    engine::Ref<engine::ui::CanvasGroup> FadeCanvasGroup;
    engine::Ref<::UpperIndicatorScore> UpperIndicatorScore;
    engine::Ref<engine::ui::Button> PauseButton;
    engine::Ref<EasyHideAnimator> StatisticsButton;
    // The zoom toggle; the training ground switches it on and off.
    engine::Ref<engine::ui::Button> BinocularsButton;

    // Wires the display for a match; `cameraTransform` is the camera marker. Runs at every level start.
    void Init(::WorldController* worldController, engine::Node* cameraTransform);
    // Re-initialises the player's tank after a respawn.
    void PlayerReInit();
    // Fades the whole display out.
    void Hide();
    // True shows the binoculars overlay zoomed in place of the top panel.
    void ShowBinoculars(bool show);
    bool BinocularsShown() const { return *_binoculars; }
    // The actions of the pause and scoreboard buttons.
    void PauseShow();
    void ShowStatistics();
    // The damage factor of the zoom: max(1, (zoom - 1) * 0.75 + 1).
    float BonusDamage() const;

    // The display position of a world point on the battle camera; points behind the camera land at (-100, -100).
    engine::Vector2 GetScreenPosition(const engine::Vector3& position) const;
    // The screen height (pixels) where the top panel's strip begins: floating markers stay below it, or they
    // would slip under the panel near the horizon. The screen's top without a panel.
    float MarkerCeiling() const;

    // The parent of the display, under which the battle popups go; none without a display.
    static engine::Node* MainTransform();

    // Binds a free aim cursor to a fire point, or shows the bound one again; without a sprite the bound cursor goes
    // back to the free ones.
    void SetWeaponCursor(engine::Node* targetTransform, std::shared_ptr<const engine::Sprite> sprite,
                         const engine::Color& color);
    // The cursor bound to a fire point, or none.
    WeaponCursorObject* CursorOf(const engine::Node* targetTransform) const;
    size_t FreeCursorCount() const { return _weaponCursorList->size(); }

    // The fire button of a weapon place.
    ShotButton* ButtonOf(Weapon::WeaponPlace place) const;
    engine::Camera* BattleCamera() const { return _camera->Get(); }
    bool Initialized() const { return *_initialized; }

    void Awake() override;
    void OnDestroy() override;

private:
    // The player's tank prepared as at every level start: the saved profile, its tank's technologies, the stick.
    void InitPlayerTank();
    // The health bar follows the tank's health event, which every tank Init makes anew.
    void BindHealth();
    void InitButtons();
    // The player's weapon of a place, or none.
    const ::WeaponController::WeaponInfo* WeaponAt(Weapon::WeaponPlace place) const;
    void DetachContainer(engine::Node& container);
    void CheckEventSystem();
    void SendFpsAnalitics();

    engine::RunTimeState<bool> _binoculars;
    engine::RunTimeState<engine::Ref<TankController>> _mechController;
    engine::RunTimeState<engine::Ref<::WeaponController>> _weaponController;
    // Fire points with their cursors, in the order they were bound.
    engine::RunTimeState<std::vector<std::pair<engine::Ref<engine::Node>, engine::Ref<WeaponCursorObject>>>>
        _weaponCursors;
    engine::RunTimeState<std::vector<engine::Ref<WeaponCursorObject>>> _weaponCursorList;
    engine::RunTimeState<engine::Ref<engine::Camera>> _camera;
    engine::RunTimeState<::WorldController*> _worldController;
    engine::RunTimeState<bool> _initialized;
};

}  // namespace FightUI
