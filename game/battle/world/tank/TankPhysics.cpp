/*
 * Drives a tank on the fixed physics step: input becomes a push on the body, a turn of the hull,
 * aiming of the guns and movement of the tracks. Init has to run first, since FixedUpdate does
 * nothing before it, and the stats come from the parameter set handed over there. Each step reads
 * the input once, then passes it with the wheels' ground contact to the driving and turning code.
 * Separate methods throw the turret off at death and put it back for the next life.
 */
#include "game/battle/world/tank/TankPhysics.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/looks/BoneArrow.h"
#include "game/battle/world/tank/TankCameraControll.h"
#include "game/battle/world/tank/TankController.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/battle/world/tank/TankSoundManager.h"
#include "game/battle/world/tank/TankTrack.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/battle/world/weapons/WeaponController.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Utils.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;
namespace Vec3 = engine::Vec3;
namespace Quat = engine::Quat;

ENGINE_REGISTER_COMPONENT(TankPhysics)

using Param = TankParamsManager::TankPhysicalParam;

namespace {
// A vector the engine would normalise to zero, which turns toward the identity rotation.
bool HasDirection(const Vector3& v) {
    return Vec3::Normalized(v) != Vec3::Zero;
}
}  // namespace

engine::RigidBody* TankPhysics::Body() const {
    return GetNode()->GetComponent<engine::RigidBody>();
}

bool TankPhysics::IsCurrentPlayer() const {
    return _tankController && _tankController->Type == DestroybleObject::ObjectType::CurrentPlayer;
}

bool TankPhysics::Sniper() const {
    return _weaponController && _weaponController->SniperState();
}

void TankPhysics::Init(GetMoveDirection input, std::shared_ptr<TankParamsManager> params, bool isBot) {
    // The tank starts braked; Drive releases the wheels at the first accepted throttle.
    StopWheels(true);
    _moveControll = std::move(input);
    _tankController = GetNode()->GetComponent<TankController>();
    _weaponController = GetNode()->GetComponent<WeaponController>();
    _targetingTransform = _tankController ? _tankController->TargettingTransform.Get() : nullptr;
    paramsManager = std::move(params);

    // Turret and gun pivots go back to straight ahead, which also undoes any rotation the turret
    // picked up while flying off, as ResetDie restores just its position.
    if (head) head->SetLocalEulerAngles(Vec3::Zero);
    if (_weaponController)
        for (auto place : {Weapon::WeaponPlace::SpecialGun, Weapon::WeaponPlace::Machinegun})
            if (WeaponObject* mount = _weaponController->Mount(place); mount && mount->RotatePoint)
                mount->RotatePoint->SetLocalEulerAngles(Vec3::Zero);
    _gunAngle = Vec3::Zero;

    _isBot = isBot;
    _moveToPointTimer = 0.0f;
    if (auto* body = Body()) body->SetCenterOfMass(Vec3::Zero);
    if (rightTrack) rightTrack->Init();
    if (leftTrack) leftTrack->Init();
    if (!IsCurrentPlayer()) {
        if (moveDirectionArrow) moveDirectionArrow->GetNode()->SetActive(false);
        if (moveDirectionArrow2) moveDirectionArrow2->GetNode()->SetActive(false);
    }
    if (soundManager) soundManager->Init();
    _rotateDamping = 0.0f;
    _initialized = true;
}

// Works in two ways: with no body on the turret it records the turret's resting position, and with
// one, left by DieExplosion, it removes the body and returns the turret there. It therefore has to
// run once before the first explosion, while turret and wheel springs are still in their normal
// state.
void TankPhysics::ResetDie() {
    if (head) {
        if (auto* headBody = head->GetComponent<engine::RigidBody>()) {
            headBody->SetVelocity(Vec3::Zero);
            headBody->SetAngularVelocity(Vec3::Zero);
            // Removed at once rather than at the end of the frame, so that physics can't move the
            // turret after its position is restored.
            engine::DestroyImmediate(headBody);
            head->SetLocalPosition(_headBasePosition);
        } else {
            _headBasePosition = head->LocalPosition();
        }
    }
    if (_defaultSpringGot) {
        for (const auto& wheel : wheels)
            if (wheel) wheel->SetSuspensionSpring(_defaultWheelSpring);
    } else if (!wheels.empty() && wheels.front()) {
        // The first wheel's spring stands for all of them: later calls write this one value to
        // every wheel.
        _defaultWheelSpring = wheels.front()->SuspensionSpring();
        _defaultSpringGot = true;
    }
}

void TankPhysics::DieExplosion() {
    if (head) {
        auto* headBody = head->GetComponent<engine::RigidBody>();
        if (!headBody) {
            headBody = head->AddComponent<engine::RigidBody>();
            headBody->SetMass(2000.0f);
        }
        // The offset is subtracted, so the blast centre lies 1 to 1.5 below the turret and up to 1
        // to either side on x and z. The turret is thrown upwards with a random tilt.
        const Vector3 offset = engine::Random::Range(Vector3(-1.0f, 1.0f, -1.0f), Vector3(1.0f, 1.5f, 1.0f));
        headBody->AddExplosionForce(1000000.0f, head->Position() - offset, 10.0f);
    }
    for (const auto& wheel : wheels) {
        // Each wheel is drawn separately, so a wreck sags unevenly; a draw of 0.4 or less leaves
        // the wheel's spring as it is.
        if (!wheel || engine::Random::Value() <= 0.4f) continue;
        engine::WheelSpring spring = wheel->SuspensionSpring();
        spring.spring = 100.0f;
        wheel->SetSuspensionSpring(spring);
    }
}

// The flag lets callers skip writing the torque to every wheel again on steps where nothing
// changes.
void TankPhysics::StopWheels(bool stop) {
    for (const auto& wheel : wheels)
        if (wheel) wheel->SetBrakeTorque(stop ? BrakeTorque : 0.0f);
    _wheelsStopped = stop;
}

// Replaces the player's or bot's input for the given time. The countdown runs in ReadInput, so it
// stands still while the tank is inactive.
void TankPhysics::MoveToPoint(float seconds, const Vector3& point) {
    _moveToPointTimer = seconds;
    _moveToPointPosition = point;
}

// Stores a share of the present velocity for FixedUpdate to give back once, at the first step
// where the tank is slower than that. At speed 10 and factor 0.8, a collision that cuts the speed
// to 5 is answered with 8.
void TankPhysics::RestoreVelocity(float factor) {
    if (auto* body = Body()) _restoreVelocity = body->Velocity() * factor;
    _isRestoreVelocity = true;
}

// Not a product of two rotations: w and the components with a nonzero axis are overwritten, while
// the others keep their value from the given rotation. For 90 degrees about (0, 1, 0), y and w
// become about 0.707, and x and z stay.
engine::Quaternion TankPhysics::RotateAround(const engine::Quaternion& rotation, float angle, const Vector3& axis) {
    const float half = angle * engine::Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    engine::Quaternion out = rotation;
    if (axis.x != 0.0f) out.x = axis.x * s;
    if (axis.y != 0.0f) out.y = axis.y * s;
    if (axis.z != 0.0f) out.z = axis.z * s;
    out.w = std::cos(half);
    return out;
}

void TankPhysics::FixedUpdate() {
    if (!_initialized) return;
    if (!_tankController || !_tankController->isActive()) {
        if (!_wheelsStopped) StopWheels(true);
        if (soundManager) soundManager->TurnOff();
        return;
    }
    // Set before anything else in the step, as ReadInput, Drive, TurnHull and HeadRotate all scale
    // by it.
    _frameTime = engine::Time::FixedDeltaTime();
    auto* body = Body();
    if (_isRestoreVelocity && body && Vec3::Magnitude(body->Velocity()) < Vec3::Magnitude(_restoreVelocity)) {
        body->SetVelocity(_restoreVelocity);
        _isRestoreVelocity = false;
    }
    Vector2 input = ReadInput();
    const int grounded = GroundedFactor();
    Drive(input.y, grounded);
    TurnHull(input.x, grounded);
    HeadRotate();
    MoveTracks(input);
}

Vector2 TankPhysics::ReadInput() {
    Vector2 input(0.0f);
    if (_moveToPointTimer > 0.0f) {
        const Vector3 local =
            GetNode()->InverseTransformDirection(Vec3::Normalized(_moveToPointPosition - GetNode()->Position()));
        // In the hull's own axes the sideways part is the turn and the forward part the throttle.
        // A point straight behind gives (0, -1), so the tank reverses to it instead of turning
        // round.
        input = Vector2(local.x, local.z);
        _moveToPointTimer -= _frameTime;
    } else if (_moveControll) {
        input = _moveControll();
    }
    if (soundManager) soundManager->Refresh(input);
    if (!IsCurrentPlayer()) return input;

    if (std::fabs(input.x) < 0.01f) {
        _rotateDamping = 0.0f;
    } else {
        // Turning builds up over five steps, 0.2 at a time, and starts again from zero once the
        // stick is centred.
        _rotateDamping = std::min(_rotateDamping + 0.2f, 1.0f);
        // Half linear, half squared with the sign kept, for finer control near the centre: at full
        // damping 0.5 becomes 0.375, while 1 stays 1.
        input.x = _rotateDamping * (0.5f * input.x + 0.5f * input.x * std::fabs(input.x));
    }
    ShowArrows(input);
    return input;
}

void TankPhysics::ShowArrows(const Vector2& input) {
    const float x = input.x, y = input.y;
    const Vector3 position = GetNode()->Position();
    const Vector3 forward = GetNode()->Forward();
    const Vector3 right = GetNode()->Right();
    const float s = y < 0.0f ? -1.0f : 1.0f;
    if (glm::length(input) <= 0.05f) {
        if (moveDirectionArrow) moveDirectionArrow->Hide();
        if (moveDirectionArrow2) moveDirectionArrow2->Hide();
        return;
    }
    if (moveDirectionArrow) moveDirectionArrow->Show(position, forward * s, forward * y + right * x * s, true);
    if (!moveDirectionArrow2) return;
    if (std::fabs(y) > 0.3f) {
        moveDirectionArrow2->Hide();
    } else {
        // The second arrow points the opposite way and shows that the hull is turning nearly on
        // the spot. It shrinks as throttle grows: full length at y = 0, half at 0.15, nothing at
        // 0.3.
        const Vector3 end = (-forward * y + right * x * -s) * ((0.3f - std::fabs(y)) / 0.3f);
        moveDirectionArrow2->Show(position, forward * -s, end, true);
    }
}

int TankPhysics::GroundedFactor() const {
    int count = 0;
    for (const auto& wheel : wheels) {
        if (count >= 4) break;
        if (wheel && wheel->IsGrounded()) ++count;
    }
    // Integer division makes this a switch: four wheels on the ground give 1, three or fewer give
    // 0. The loop stops at four, so more wheels can't raise it.
    return count / 4;
}

void TankPhysics::Drive(float drive, int grounded) {
    auto* body = Body();
    if (!body || !paramsManager) return;
    const Vector3 velocity = body->Velocity();
    bool brake = std::fabs(drive) <= 0.05f;
    if (!brake) {
        _moveVelocity =
            GetNode()->Forward() * drive * paramsManager->GetValue(Param::Acceleration) * _frameTime * body->Mass();
        // Throttle against the motion brakes first; the push in the new direction starts once the
        // speed is down to 1 or less.
        brake = Vec3::Magnitude(velocity) > 1.0f && glm::dot(_moveVelocity, velocity) < 0.0f;
    }
    if (brake) {
        if (!_wheelsStopped) StopWheels(true);
        return;
    }
    if (_wheelsStopped) StopWheels(false);
    // Climbing weakens the push: 1 on the flat, 0.75 on a 30 degree climb, 0.5 straight up.
    // Downhill would exceed 1 and is clamped.
    const float slope = engine::Mathf::Clamp01(1.0f - 0.5f * glm::dot(Vec3::Up, Vec3::Normalized(_moveVelocity)));
    const float maxSpeed = paramsManager->GetValue(Param::MaxSpeed);
    // The push fades with speed rather than stopping at the maximum: with a maximum of 12 the
    // factor is 3 at rest, 2 at speed 12 and 0 from 36 on.
    const float speed = maxSpeed != 0.0f ? std::max(0.0f, 3.0f - Vec3::Magnitude(velocity) / maxSpeed) : 0.0f;
    const float sniper = Sniper() ? 0.6f : 1.0f;
    // Without ground contact the push is zero, though the wheels below still get their motor
    // torque.
    _moveVelocity *= static_cast<float>(grounded);
    body->AddForce(_moveVelocity * speed * slope * sniper);
    for (const auto& wheel : wheels)
        if (wheel) wheel->SetMotorTorque(drive);
}

void TankPhysics::TurnHull(float turn, int grounded) {
    auto* body = Body();
    if (!body || !paramsManager) return;
    const float angle = _frameTime * static_cast<float>(grounded) * turn * paramsManager->GetValue(Param::RotateSpeed) *
                        (Sniper() ? 0.45f : 1.0f);
    // With no turn, or off the ground, the rotation is left wholly to the physics.
    if (angle == 0.0f) return;
    const Vector3 forward = GetNode()->Forward();
    // Swings the forward vector towards the right one by an angle in radians. Keeping the hull's
    // up vector means that pitch and roll on a slope are preserved.
    const Vector3 newForward = forward * std::cos(angle) + GetNode()->Right() * std::sin(angle);
    body->MoveRotation(Quat::LookRotation(newForward, GetNode()->Up()));
}

void TankPhysics::HeadRotate() {
    if (!_weaponController) return;
    const Vector3 headUp = head ? head->Up() : GetNode()->Up();
    Vector3 aimPoint = GetNode()->Position();
    if (_targetingTransform) {
        const auto& targets = _isBot ? WorldController::EnemyTargets : WorldController::PlayerTargets;
        MapActiveObject* target = AutoTargetController::GetTarget(
            _targetingTransform.Get(), targets, Constants::AUTOTARGET_DISTANCE, _tankController.Get());
        // With no target the gun aims at a point straight ahead at the full auto-target distance.
        aimPoint =
            target ? target->center()
                   : _targetingTransform->Position() + _targetingTransform->Forward() * Constants::AUTOTARGET_DISTANCE;
    }

    const engine::Node* machineGunOrigin = GetNode();
    WeaponObject* mainGun = _weaponController->Mount(Weapon::WeaponPlace::SpecialGun);
    if (mainGun && mainGun->RotatePoint && mainGun->FirePoint) {
        engine::Node& pivot = *mainGun->RotatePoint;
        const float rate = mainGun->RotateSpeed * _frameTime;
        const Vector3 before = Utils::NormolizedAngle(pivot.LocalEulerAngles());
        // A zero look direction gives no rotation to turn to: the gun keeps the one it has.
        const Vector3 toAim = aimPoint - mainGun->FirePoint->Position();
        const engine::Quaternion look = HasDirection(toAim) ? Quat::LookRotation(toAim, headUp) : pivot.Rotation();
        // Turns freely in all axes at triple rate; the lines below then keep just the pitch part,
        // cut to the single rate.
        pivot.SetRotation(Quat::RotateTowards(pivot.Rotation(), look, 3.0f * rate));
        _gunAngle = Utils::NormolizedAngle(pivot.LocalEulerAngles()) - before;
        // Only the excess over the pitch rate is taken back; yaw and roll are taken back whole.
        const float d = rate > 0.0f ? std::fabs(_gunAngle.x) / rate : (_gunAngle.x != 0.0f ? INFINITY : 0.0f);
        // What is left here is the amount to undo. At rate 1, a pitch change of 2.5 gives d = 2.5
        // and leaves 1.5, so the gun moves by 1; a change of 0.6 leaves 0 and is kept whole. A
        // zero rate makes d infinite, which undoes everything.
        _gunAngle.x = d > 1.0f ? _gunAngle.x - _gunAngle.x / d : 0.0f;
        pivot.SetLocalEulerAngles(pivot.LocalEulerAngles() - _gunAngle);
        // Read again after the correction, then limited. The pitch limits are held in the y fields
        // of MinAngle and MaxAngle, though pitch is the x angle.
        _gunAngle = Utils::NormolizedAngle(pivot.LocalEulerAngles());
        if (_gunAngle.x > mainGun->MaxAngle.y)
            _gunAngle.x = mainGun->MaxAngle.y;
        else if (_gunAngle.x < mainGun->MinAngle.y)
            _gunAngle.x = mainGun->MinAngle.y;
        pivot.SetLocalEulerAngles(_gunAngle);
        machineGunOrigin = mainGun->FirePoint.Get();
    }

    WeaponObject* machineGun = _weaponController->Mount(Weapon::WeaponPlace::Machinegun);
    if (machineGun && machineGun->RotatePoint && machineGun->FirePoint) {
        // Aims from the main gun's fire point when there is one, so the main gun has to be turned
        // first. Unlike the main gun, this one has no angle limits here and may turn in all axes.
        const Vector3 point = TankCameraControll::GetTargetPoint(machineGunOrigin);
        const Vector3 toPoint = point - machineGun->FirePoint->Position();
        const engine::Quaternion look =
            HasDirection(toPoint) ? Quat::LookRotation(toPoint, headUp) : machineGun->RotatePoint->Rotation();
        machineGun->RotatePoint->SetRotation(
            Quat::RotateTowards(machineGun->RotatePoint->Rotation(), look, machineGun->RotateSpeed * _frameTime));
    }
}

void TankPhysics::MoveTracks(const Vector2& input) {
    auto* body = Body();
    if (!body || !paramsManager) return;
    const float maxSpeed = paramsManager->GetValue(Param::MaxSpeed);
    if (maxSpeed == 0.0f) return;
    const Vector3 velocity = body->Velocity();
    const float x = input.x;
    // The signed share of the maximum speed along the hull, negative in reverse.
    const float f = glm::dot(velocity / maxSpeed, GetNode()->Forward());
    const float m = -(Vec3::Magnitude(velocity) / maxSpeed) - std::fabs(x) * _TRACKMOVEKOEF;
    float left, right;
    // Steering pulls the two sides from the common speed towards opposite ends. At half speed with
    // x = 0, both tracks get 0.5 * -0.5 = -0.25; at rest with x = 1, they get equal amounts of
    // opposite sign, so they run against each other.
    if (x >= 0.0f) {
        left = engine::Mathf::Lerp(f, 1.0f, x);
        right = engine::Mathf::Lerp(f, -1.0f, x);
    } else {
        left = engine::Mathf::Lerp(f, -1.0f, -x);
        right = engine::Mathf::Lerp(f, 1.0f, -x);
    }
    if (leftTrack) leftTrack->TrackMove(left * m);
    if (rightTrack) rightTrack->TrackMove(right * m);
}
