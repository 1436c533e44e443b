/*
 * Moves a holder node after the tank's camera point on the physics step and keeps the camera at
 * its rest offset, or nearer when scenery is in between. Init comes first: it takes the nodes,
 * records the rest offset and sets the flag FixedUpdate waits for. ZoomAction moves the camera
 * node between two parents while a tween sequence changes the field of view, and Reset cuts that
 * short and puts the node back. The drag handlers only store a scaled drag vector and flags, apart
 * from clearing the aim assistant's target when a drag begins.
 */
#include "game/battle/world/tank/TankCameraControll.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerEventData.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/tank/TankController.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/core/common/Constants.h"

#include <cmath>

using engine::Vector3;
namespace Vec3 = engine::Vec3;
namespace Quat = engine::Quat;

ENGINE_REGISTER_COMPONENT(TankCameraControll)

float TankCameraControll::Curve::Evaluate(float x) const {
    // Without keys the factor is 1, which leaves the base field of view as it is. Keys must stand
    // in ascending x, because the search stops at the first one not below x.
    if (keys.empty()) return 1.0f;
    if (x <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (x <= keys[i].x) {
            const engine::Vector2& a = keys[i - 1];
            const engine::Vector2& b = keys[i];
            // With the default keys (1, 1) and (3, 1/3), x = 2 lies halfway and gives 1 - (2/3) *
            // (1/2) = 2/3.
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
    return keys.back().y;
}

void TankCameraControll::Init(TankController* mechController, AutoTargetController* autoTargetController,
                              engine::Node* cameraTransform, std::function<void(bool)> zoomListener) {
    onZoomChange = std::move(zoomListener);
    _autoTargetController = autoTargetController;
    if (_autoTargetController) _autoTargetController->ResetTarget();

    _mechController = mechController;
    _followTarget = mechController ? mechController->CameraRotatePoint.Get() : nullptr;
    _cameraTransform = cameraTransform;
    _cameraRotation = cameraTransform ? cameraTransform->GetChild(0) : nullptr;
    if (_cameraRotation) _cameraRotation->SetLocalEulerAngles(Vec3::Zero);
    _camera = StaticController::Camera();
    _currentCamera = _camera ? _camera->GetNode()->Parent() : nullptr;

    _followSpeed = Vec3::Zero;
    // Snaps the holder onto the target, so that the damped follow does not start with a long glide
    // from wherever it stood before.
    if (_followTarget && _cameraTransform)
        _cameraTransform->SetPositionAndRotation(_followTarget->Position(), _followTarget->Rotation());
    if (_currentCamera && mechController && mechController->CameraPosition)
        _currentCamera->SetPositionAndRotation(mechController->CameraPosition->Position(),
                                               mechController->CameraPosition->Rotation());
    // Read only after the camera has been placed: FixedUpdate scales this offset and uses its
    // length as the reach of its obstacle cast.
    _cameraBasePosition = _currentCamera ? _currentCamera->LocalPosition() : Vec3::Zero;
    _cameraDistance = Vec3::Magnitude(_cameraBasePosition);

    _returnTimer = 0.0f;
    _targetMiss = 0.0f;
    _isUse = false;
    _oneFrameUse = false;
    _freezAngle = MAX_X;
    if (_camera) _camera->SetFarClipPlane(900.0f);

    // The running sequence has to go before the zoom is set, or its next tick would write the old
    // tween's value over it.
    KillZoom();
    SetCameraZoom(1.0f);
    SetZoomIsActive(false);
    DragIncrementKoef = 0.0f;

    _lockAutoTarget = true;
    StartRoutine(UnlockAutoTarget());
    _initialized = true;
    _targetIsUp = true;
}

engine::Routine TankCameraControll::UnlockAutoTarget() {
    co_await engine::WaitRealSeconds(1.0f);
    _lockAutoTarget = false;
}

void TankCameraControll::KillZoom() {
    if (_zoomSequence.IsActive()) _zoomSequence.Kill();
    _zoomSequence = engine::Sequence();
}

void TankCameraControll::SetCameraZoom(float value) {
    _cameraZoom = value;
    // With the default curve, zoom 1 gives a field of view of 60 and zoom 3 gives 60 / 3 = 20.
    if (_camera) _camera->SetFieldOfView(ZoomCurva.Evaluate(value) * _CAMERABASEZOOM);
}

void TankCameraControll::SetZoomIsActive(bool value) {
    zoomIsActive = value;
    if (onZoomChange) onZoomChange(value);
}

void TankCameraControll::SetLockReturn(bool value) {
    _lockReturn = value;
    if (value) _returnTimer = _RETURN_DELAY;
}

Vector3 TankCameraControll::forward() const {
    return _currentCamera ? _currentCamera->Forward() : Vec3::Forward;
}

void TankCameraControll::FixedUpdate() {
    if (!_initialized || !_followTarget || !_cameraTransform) return;
    const float step = engine::Time::FixedDeltaTime();
    const engine::Node& target = *_followTarget;

    _followPosition = target.Position();
    // On an inverted tank the point hangs under its parent, so it is mirrored to the other side.
    // With a local height of 2 and the tank fully upside down, it lies 2 below the parent; moving
    // it 4 along the reversed up puts it 2 above.
    if (glm::dot(target.Up(), Vec3::Up) < 0.0f) _followPosition += -target.Up() * (2.0f * target.LocalPosition().y);

    // This is a displacement per step, not per second, so its feel depends on the fixed step rate.
    // It averages the last move with the remaining gap: a gap of 4 from rest closes in two moves
    // of 2, then overshoots by 1 and swings back.
    _followSpeed = _followSpeed / 2.0f + (_followPosition - _cameraTransform->Position()) / 2.0f;
    _cameraTransform->SetPosition(_cameraTransform->Position() + _followSpeed);

    // The distance is a divisor below, so a zero rest offset skips the pull-in.
    if (_currentCamera && _cameraDistance > 0.0f) {
        engine::RaycastHit hit;
        const Vector3 toHolder = Vec3::Normalized(_currentCamera->Position() - _followPosition);
        // Cast from the tank outwards, so the obstacle nearest the tank counts. A hit at 3 with a
        // rest distance of 6 halves the offset.
        if (engine::Physics::SphereCast(_followPosition, 0.1f, toHolder, hit, _cameraDistance,
                                        Constants::CAMERA_HIT_LAYER_MASK))
            _currentCamera->SetLocalPosition(_cameraBasePosition * (hit.distance / _cameraDistance));
        else
            _currentCamera->SetLocalPosition(_cameraBasePosition);
    }

    // The gap between -0.1 and 0.1 keeps the last answer, so a tank lying on its side, where the
    // dot product hovers around 0, does not make the view flip back and forth.
    const float d = glm::dot(target.Up(), Vec3::Up);
    if (_targetIsUp && d < -0.1f)
        _targetIsUp = false;
    else if (!_targetIsUp && d > 0.1f)
        _targetIsUp = true;
    const Vector3 up = _targetIsUp ? target.Up() : -target.Up();
    // The factor is a share of the remaining turn: a step of 0.02 gives 0.3 normally and 0.6 while
    // zoomed.
    _cameraTransform->SetRotation(Quat::Slerp(_cameraTransform->Rotation(), Quat::LookRotation(target.Forward(), up),
                                              step * (zoomIsActive ? 30.0f : 15.0f)));
    if (zoomIsActive && _camera && _mechController)
        if (engine::Node* binoculars = _mechController->BinocularsTransform()) {
            engine::Node* cameraNode = _camera->GetNode();
            cameraNode->SetRotation(
                Quat::Slerp(cameraNode->Rotation(), Quat::LookRotation(binoculars->Forward(), up), step * 15.0f));
        }

    if (_currentCamera && _cameraRotation) {
        const Vector3 look = _currentCamera->Forward();
        // Looking down takes half the downward angle off MAX_X: at 20 degrees down and MAX_X of 25
        // the pitch is 15. A level or upward look keeps MAX_X.
        _freezAngle = look.y < 0.0f ? MAX_X - 0.5f * Vec3::Angle(look, Vec3::ProjectOnPlane(look, Vec3::Up)) : MAX_X;
        const Vector3 angles = _cameraRotation->LocalEulerAngles();
        _cameraRotation->SetLocalEulerAngles({_freezAngle, angles.y, angles.z});
    }
}

void TankCameraControll::ZoomAction() {
    KillZoom();
    if (!_camera) return;
    engine::Node* cameraNode = _camera->GetNode();
    auto zoomTo = [this](float end, float seconds) {
        return engine::Tweens::To<float>(
                   engine::Ref<engine::Object>(this), [this] { return _cameraZoom; },
                   [this](float v) { SetCameraZoom(v); }, end, seconds)
            .SetTarget(this);
    };
    _zoomSequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    // The flag still holds the old state here, so this branch zooms out. The time follows the zoom
    // left to cover, half a second per unit: from 3 back to 1 takes one second, from 2 only half.
    if (zoomIsActive) {
        const float seconds = (_cameraZoom - 1.0f) * 0.5f;
        _zoomSequence.Append(zoomTo(1.0f, seconds));
        // Reparented before the tweens are made, because their zero target is measured in the new
        // parent's space.
        if (_currentCamera) cameraNode->SetParent(_currentCamera.Get());
        _zoomSequence.Join(engine::NodeTweens::LocalMove(cameraNode, Vec3::Zero, seconds));
        _zoomSequence.Join(engine::NodeTweens::LocalRotate(cameraNode, Vec3::Zero, seconds));
    } else {
        const float seconds = (Constants::MAX_CAMERA_ZOOM - _cameraZoom) * 0.5f;
        _zoomSequence.Append(zoomTo(Constants::MAX_CAMERA_ZOOM, seconds));
        if (_cameraRotation) cameraNode->SetParent(_cameraRotation.Get());
        // There is no rotation tween on the way in; FixedUpdate turns the camera towards the
        // binoculars while the zoom flag is set.
        _zoomSequence.Join(engine::NodeTweens::LocalMove(cameraNode, Vec3::Zero, seconds));
    }
    // Flipped at the start of the tween, so a call made halfway turns back from the zoom reached
    // so far.
    SetZoomIsActive(!zoomIsActive);
    if (WorldController::FightUi) WorldController::FightUi->ShowBinoculars(zoomIsActive);
}

void TankCameraControll::Reset() {
    KillZoom();
    _followSpeed = Vec3::Zero;
    if (_followTarget && _cameraTransform)
        _cameraTransform->SetPositionAndRotation(_followTarget->Position(),
                                                 Quat::LookRotation(_followTarget->Forward(), _followTarget->Up()));
    SetCameraZoom(1.0f);
    if (_camera && _currentCamera) {
        engine::Node* cameraNode = _camera->GetNode();
        cameraNode->SetParent(_currentCamera.Get());
        cameraNode->SetLocalPosition(Vec3::Zero);
        cameraNode->SetLocalEulerAngles(Vec3::Zero);
    }
    if (_autoTargetController) _autoTargetController->ResetTarget();
    SetZoomIsActive(false);
    // Uses the holder's up vector, so it has to follow the snap of the holder above.
    if (_cameraRotation && _followTarget && _cameraTransform)
        _cameraRotation->SetRotation(Quat::LookRotation(_followTarget->Forward(), _cameraTransform->Up()));
}

Vector3 TankCameraControll::GetTargetPoint(const engine::Node* node) {
    // A null node yields the world origin, which a caller cannot tell from a real point there.
    if (!node) return Vec3::Zero;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(node->Position(), node->Forward(), Constants::CAMERA_TARGET_DISTANCE,
                                 Constants::CAMERA_HIT_LAYER_MASK, hit))
        return hit.point;
    return node->Position() + node->Forward() * Constants::CAMERA_TARGET_DISTANCE;
}

void TankCameraControll::OnBeginDrag(engine::ui::PointerEventData&) {
    _isUse = true;
    SetLockReturn(true);
    if (_autoTargetController) _autoTargetController->ResetTarget();
}

void TankCameraControll::OnDrag(engine::ui::PointerEventData& eventData) {
    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    // Dividing by the width makes the same share of the screen count alike on different displays:
    // 100 pixels of 1000 with a factor of 300 give 30. Vertical travel goes to x with its sign
    // turned, horizontal travel to y.
    _currentDragVector = Vector3(-eventData.delta.y, eventData.delta.x, 0.0f) / width * SensetiveInputKoef;
    _dragged = true;
}

void TankCameraControll::OnEndDrag(engine::ui::PointerEventData&) {
    _isUse = false;
    _lockReturn = false;
}

void TankCameraControll::CorrectCameraByShootingButton(const engine::Vector2& correction) {
    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    _currentDragVector = Vector3(-correction.y, correction.x, 0.0f) / width * SensetiveInputKoef;
    _dragged = true;
    _oneFrameUse = true;
}
