/*
 * Notices when the player's tank is stuck and offers to put it back, for a price, at a place it
 * stood earlier. The longer Init starts a repeating timer; UpdateTimer then gathers stuck time or
 * saves good positions, and shows the panel after enough stuck time. Recover charges the price and
 * calls SetPosition, which also restarts both timers. The two saved places are kept newest first,
 * and the older one is used.
 */
#include "game/battle/display/TankRecover.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/display/PersMove.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/core/common/Localizator.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(TankRecover)

namespace {

// How far the panel waits to the left of its place, in panel widths.
constexpr float kHiddenWidths = 1.15f;
// Stuck time an upside-down tank gathers per check.
constexpr float kUpsideDownStep = 0.15f;
// Below this speed the tank counts as standing.
constexpr float kStandingSpeed = 1.0f;
// The stick's forward input that counts as pushing.
constexpr float kPushInput = 0.3f;
// An up vector this close to the world's counts as upright.
constexpr float kUprightDot = 0.2f;

}  // namespace

// Takes the shown and hidden places once, then hides the panel without a slide.
void TankRecover::Init() {
    ShowHideMove::Init();
    // A restart calls this again while the panel waits hidden: the places stay those of the first call.
    if (!_placesTaken) {
        engine::Node* node = GetNode();
        const engine::ui::RectTransform* rect = engine::ui::RectTransform::Find(*node);
        engine::Vector3 hidden = node->LocalPosition();
        // The shift is made in the parent's space and then turned into world space, to match the
        // shown position. A panel 200 wide waits 230 units to the left.
        hidden.x -= kHiddenWidths * (rect ? rect->Size().x : 0.0f);
        if (const engine::Node* parent = node->Parent()) hidden = parent->TransformPoint(hidden);
        SetShowHidePosition(node->Position(), hidden);
        _placesTaken = true;
    }
    InstantHide();
}

void TankRecover::Init(engine::RigidBody* target, PersMove* moveControl, engine::Node* startTransform,
                       TankCameraControll* cameraControll) {
    Init();
    // The timer of an earlier run is stopped before the price check, so a player who fails the
    // check has no timer running and is not offered a recovery in this run.
    _timerTween->Kill();
    if (!PlayerInfo::Check(RecoweryPrice)) return;

    _target->Reset(target);
    _moveControll->Reset(moveControl);
    _cameraControll->Reset(cameraControll);
    _failTimer = 0.0f;
    // Both saved places begin at the start point, so a recovery before the first save has
    // somewhere to go.
    const engine::Vector3 start = startTransform ? startTransform->Position() : engine::Vec3::Zero;
    const engine::Vector3 angles = startTransform ? startTransform->EulerAngles() : engine::Vec3::Zero;
    *_positionPull = {start, start};
    *_anglePull = {angles, angles};
    _lastPositionSave = 0.0f;
    *_timerTween = engine::Tweens::DelayedCall(
                       engine::Ref<engine::Object>(this), _UPDATEDELAY, [this] { UpdateTimer(); }, true)
                       .SetLoops(-1);
    if (RecoverPriceText)
        RecoverPriceText->SetText(Localizator::s("RecoverTank1") + " " +
                                  engine::text::FormatNumber(RecoweryPrice.Value, "F0"));
    NeedHelp = false;
}

void TankRecover::UpdateTimer() {
    engine::RigidBody* body = _target->Get();
    if (!body || !body->GetNode()->ActiveInHierarchy()) return;
    const engine::Vector3 velocity = body->Velocity();
    // The flag is used up by the check that reads it, so it has to be raised again before the next
    // check for the time to keep growing this way.
    if (NeedHelp) {
        _failTimer = *_failTimer + kUpsideDownStep;
        NeedHelp = false;
    } else if (glm::length(velocity) < kStandingSpeed) {
        const PersMove* stick = _moveControll->Get();
        const TankCameraControll* camera = _cameraControll->Get();
        const bool zoomed = camera && camera->CameraZoom() > 1.0f;
        // A slow tank counts as stuck while the stick is pushed forward or back and the camera is
        // not zoomed in. Otherwise the time gathered so far is kept, neither growing nor reset.
        if (stick && std::abs(stick->Direction.y) > kPushInput && !zoomed) _failTimer = *_failTimer + _UPDATEDELAY;
    } else {
        // Real movement ends the stuck state and takes away a panel that is already up.
        _failTimer = 0.0f;
        if (isActive()) Hide();
        // A dot product above 0.2 allows a tilt of up to about 78 degrees.
        const bool upright = glm::dot(body->GetNode()->Up(), engine::Vec3::Up) > kUprightDot;
        if (std::abs(velocity.y) < kStandingSpeed && upright) {
            _lastPositionSave = *_lastPositionSave + _UPDATEDELAY;
            // Saving needs a stretch of steady driving. Starting from S, a first save at A leaves
            // S as the older place, and a second at B leaves A, so a recovery goes back past the
            // newest save, which may lie right by the spot where the tank got stuck.
            if (*_lastPositionSave > _RECOVERYTIME) {
                (*_positionPull)[1] = (*_positionPull)[0];
                (*_anglePull)[1] = (*_anglePull)[0];
                (*_positionPull)[0] = body->Position();
                (*_anglePull)[0] = body->GetNode()->EulerAngles();
                _lastPositionSave = 0.0f;
            }
        } else if (*_lastPositionSave > 1.0f) {
            // Tilted or fast vertical movement takes time off the stretch instead of clearing it:
            // 2.5 falls to 1.5, then 0.5, and stays there.
            _lastPositionSave = *_lastPositionSave - 1.0f;
        }
    }
    if (*_failTimer > _RECOVERYTIME) {
        // The price is checked again because the player's means may have changed since Init. The
        // stuck time starts over either way, so the next offer needs a full wait.
        if (PlayerInfo::Check(RecoweryPrice)) Show();
        _failTimer = 0.0f;
    }
}

// The price is checked once more at the press, and the charge and the move happen together or not
// at all. The panel closes in both cases.
void TankRecover::Recover() {
    if (PlayerInfo::Check(RecoweryPrice)) {
        PlayerInfo::Add(-RecoweryPrice);
        SetPosition((*_positionPull)[1], (*_anglePull)[1]);
    }
    Hide();
}

void TankRecover::SetPosition(const engine::Vector3& position, const engine::Vector3& angle) {
    if (engine::RigidBody* body = _target->Get()) {
        body->SetPosition(position);
        body->SetRotation(engine::Quat::Euler(angle));
        // The old speed and spin are cleared, or the tank would carry them on from its new place.
        body->SetVelocity(engine::Vec3::Zero);
        body->SetAngularVelocity(engine::Vec3::Zero);
    }
    // Both timers and both saved places start afresh from here, so the places saved before the
    // move are forgotten, and another recovery returns here until two new saves have been made.
    _failTimer = 0.0f;
    _lastPositionSave = 0.0f;
    *_positionPull = {position, position};
    *_anglePull = {angle, angle};
}
