/*
 * Orbits the hangar camera by rotating a pivot node and then placing the camera along its line
 * from that pivot. Pointer events set the turning velocity, Update lets it decay or drift each
 * frame, and both finish with ClampPitch and CheckCollision. MovePosition glides the pivot and the
 * camera's base position to a preset, whose lock flag then suspends turning. The base position is
 * the unobstructed place of the camera; CheckCollision scales it into the actual local position,
 * so other code should move the base and not the node.
 */
#include "game/hangar/HungarCamera.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGradingEffect.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerEventData.h"
#include "game/battle/persistent/StaticController.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Utils.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(HungarCamera)

namespace {

constexpr float kPresetMoveSeconds = 1.0f;

}  // namespace

void HungarCamera::MovePositionStatic(CameraPositionType type) {
    if (_instantiate) _instantiate->MovePosition(type);
}

// Measures the distance and the base position before MovePosition, because the glide starts from
// the base position and CheckCollision divides by the distance.
void HungarCamera::Start() {
    if (ColorCorrection && CameraTransform) {
        if (auto* grading = CameraTransform->GetComponentInChildren<engine::ColorGradingEffect>(true))
            grading->SetLookupTexture(ColorCorrection);
    }
    *_rotateVelocity = engine::Vector3(0.0f);
    *_cameraDistance = RotatePoint && CameraTransform
                           ? engine::Vec3::Distance(RotatePoint->Position(), CameraTransform->Position())
                           : 0.0f;
    *_cameraBasePosition = CameraTransform ? CameraTransform->LocalPosition() : engine::Vector3(0.0f);
    if (engine::Camera* shared = StaticController::Camera()) shared->GetNode()->SetActive(false);
    _instantiate.Reset(this);
    *_dragged = false;
    MovePosition(CameraPositionType::Center);
}

void HungarCamera::OnDestroy() {
    // Compares first, so a camera that has already been replaced does not unregister its
    // successor.
    if (_instantiate == this) _instantiate.Reset();
}

void HungarCamera::OnPointerDown(engine::ui::PointerEventData& /*eventData*/) {
    *_isUse = true;
}

void HungarCamera::OnPointerUp(engine::ui::PointerEventData& /*eventData*/) {
    *_isUse = false;
}

void HungarCamera::OnDrag(engine::ui::PointerEventData& eventData) {
    if (RotationLocked() || !RotatePoint) return;
    const float width = static_cast<float>(std::max(1, engine::Screen::Width()));
    // Vertical movement pitches and horizontal movement turns. Dividing by the screen width makes
    // a swipe across the same share of the screen turn equally far at any resolution.
    engine::Vector3 step = engine::Vector3(eventData.delta.y, eventData.delta.x, 0.0f) * DragKoef / width;
    if (engine::Vec3::Magnitude(step) > MaxSpeed) step = engine::Vec3::ClampMagnitude(step, MaxSpeed);
    // Rotation, pitch limit and collision run in this order so that the probe starts from the
    // final pose. The velocity then takes half of this step, which smooths the speed left on
    // release.
    RotatePoint->SetLocalEulerAngles(RotatePoint->LocalEulerAngles() + step);
    ClampPitch();
    CheckCollision();
    *_rotateVelocity = *_rotateVelocity * 0.5f + step * 0.5f;
    *_dragged = true;
}

void HungarCamera::Update() {
    if (RotationLocked()) {
        *_rotateVelocity = engine::Vector3(0.0f);
        // Still needed in a locked view, since the glide keeps changing the base position and this
        // call applies it to the camera.
        CheckCollision();
        return;
    }
    if (*_isUse) {
        // OnDrag raises the flag and this clears it, so a frame without a drag is noticed. Holding
        // the pointer still halves the velocity each such frame: 4, 2, 1.
        if (*_dragged)
            *_dragged = false;
        else
            *_rotateVelocity = *_rotateVelocity * 0.5f;
        return;
    }
    engine::Vector3& velocity = *_rotateVelocity;
    // Pitch speed fades to zero by one Acceleration step per frame; the last, smaller remainder is
    // set to zero so it cannot swing around it.
    if (std::fabs(velocity.x) > Acceleration)
        velocity.x -= std::copysign(Acceleration, velocity.x);
    else
        velocity.x = 0.0f;
    // The idle turn keeps the direction of the last movement, and zero counts as positive. With
    // the default values a velocity of 0 climbs by 0.01 per frame and reaches 2 after about 200
    // frames.
    const float sign = velocity.y < 0.0f ? -1.0f : 1.0f;
    const float target = sign * RotateSpeed;
    if (std::fabs(velocity.y - target) > Acceleration)
        velocity.y += velocity.y < target ? Acceleration : -Acceleration;
    else
        velocity.y = target;
    *_rotateVelositySign = sign;
    if (!RotatePoint) return;
    RotatePoint->SetLocalEulerAngles(RotatePoint->LocalEulerAngles() + velocity);
    ClampPitch();
    CheckCollision();
}

// Without a preset in force the camera is free to turn.
bool HungarCamera::RotationLocked() const {
    const auto& current = *_currentCameraPositionParams;
    return current && current->LockRotation;
}

// RotatePoint must be set; both callers test it first. The limits are signed, so the clamp relies
// on signed angles from NormolizedAngle: with the default limits a raw 350 would become 20 instead
// of staying near -10.
void HungarCamera::ClampPitch() {
    engine::Vector3 angles = Utils::NormolizedAngle(RotatePoint->LocalEulerAngles());
    angles.x = std::clamp(angles.x, MinAngleX, MaxAngleX);
    RotatePoint->SetLocalEulerAngles(angles);
}

void HungarCamera::CheckCollision() {
    // A distance of zero, as Start stores when a node is unset, would make the divisions below
    // meaningless.
    if (!RotatePoint || !CameraTransform || *_cameraDistance <= 0.0f) return;
    const engine::Vector3 origin = RotatePoint->Position();
    const engine::Vector3 direction = engine::Vec3::Normalized(CameraTransform->Position() - origin);
    engine::RaycastHit hit;
    // Share of the base position to use, less half a camera size. With size 0.2 and distance 10 a
    // clear path gives 0.99, a hit at 4 gives 0.39, and a hit at 1 is raised to the minimum of 2
    // and gives 0.19.
    float factor = 1.0f - CameraSize * 0.5f / *_cameraDistance;
    if (engine::Physics::SphereCast(origin, CameraSize, direction, hit, *_cameraDistance,
                                    Constants::CAMERA_HIT_LAYER_MASK))
        factor = (std::max(hit.distance, MinDistance) - CameraSize * 0.5f) / *_cameraDistance;
    CameraTransform->SetLocalPosition(*_cameraBasePosition * factor);
}

void HungarCamera::MovePosition(CameraPositionType type) {
    // A glide still running would write the same position and angles as the new one.
    if (_movePositionSequence->IsActive()) _movePositionSequence->Kill();
    const auto preset = std::find_if(CameraPositions.begin(), CameraPositions.end(),
                                     [type](const CameraPositionParams& p) { return p.Type == type; });
    if (preset == CameraPositions.end()) return;
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    // Tweens the base position and not the node, whose local position CheckCollision recomputes
    // from it. The preset is stored as current at once, so its rotation lock applies from the
    // start of the glide.
    sequence.Append(engine::Tweens::To<engine::Vector3>(
        engine::Ref<engine::Object>(this), [this] { return *_cameraBasePosition; },
        [this](engine::Vector3 v) { *_cameraBasePosition = v; }, preset->CameraPosition, kPresetMoveSeconds));
    if (CameraTransform)
        sequence.Join(
            engine::NodeTweens::LocalRotate(CameraTransform.Get(), preset->CameraRotation, kPresetMoveSeconds));
    if (RotatePoint) {
        sequence.Join(engine::NodeTweens::LocalMove(RotatePoint.Get(), preset->PointPosition, kPresetMoveSeconds));
        sequence.Join(engine::NodeTweens::LocalRotate(RotatePoint.Get(), preset->PointRotation, kPresetMoveSeconds));
    }
    *_movePositionSequence = sequence;
    *_currentCameraPositionParams = *preset;
}
