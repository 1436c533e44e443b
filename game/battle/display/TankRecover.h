#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/player/Price.h"
#include "game/interface/ShowHideMove.h"

#include <array>

class PersMove;
class TankCameraControll;
namespace engine {
class Node;
class RigidBody;
namespace ui {
class Text;
}
}  // namespace engine

// The stuck-tank recovery panel of the battle display. Ten times a second of real time it looks at the player's
// tank: stuck time gathers while the stick pushes a tank that does not move (or while the tank lies upside down),
// and every 3 seconds of upright driving the tank's place is saved. After 3 seconds of stuck time the panel slides
// in and offers, for a price in crystals, to put the tank back where it drove upright at least 3 seconds earlier.
class TankRecover : public ShowHideMove {
public:
    TankRecover() = default;
    TankRecover(const TankRecover&) = default;

    // ---- set in the template ----
    Price RecoweryPrice{PlayerInfo::Param::PremiumMoney, 1.0f};
    engine::Ref<engine::ui::Text> RecoverPriceText;

    // Raised by the player's tank while it lies upside down; cleared by the check that reads it.
    static inline bool NeedHelp = false;

    static constexpr float _RECOVERYTIME = 3.0f;
    static constexpr float _UPDATEDELAY = 0.1f;

    // Shown where the panel stands the first time, hidden 1.15 panel widths to the left of it, and hidden at once.
    // Later calls (every level start) keep the places taken the first time.
    void Init() override;
    // Starts the watch for a match; a player who cannot pay now gets no watch in this match.
    void Init(engine::RigidBody* target, PersMove* moveControl, engine::Node* startTransform,
              TankCameraControll* cameraControll);
    // The panel's button: pays and puts the tank back at the older saved place; closes the panel in any case.
    void Recover();
    // One check of the watch.
    void UpdateTimer();
    void SetPosition(const engine::Vector3& position, const engine::Vector3& angle);

    float FailTimer() const { return *_failTimer; }
    bool Watching() const { return _timerTween->IsActive(); }

private:
    engine::RunTimeState<engine::Ref<engine::RigidBody>> _target;
    engine::RunTimeState<engine::Ref<PersMove>> _moveControll;
    engine::RunTimeState<engine::Ref<TankCameraControll>> _cameraControll;
    engine::RunTimeState<float> _failTimer;
    engine::RunTimeState<float> _lastPositionSave;
    engine::RunTimeState<engine::Tween> _timerTween;
    engine::RunTimeState<std::array<engine::Vector3, 2>> _positionPull;
    engine::RunTimeState<std::array<engine::Vector3, 2>> _anglePull;
    bool _placesTaken = false;
};
