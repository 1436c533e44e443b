/*
 * Runs a wheeled vehicle from its start to its wreck. SetUp finds the start pose and the turret
 * and driver beside it; Init, which needs that pose, puts the vehicle there braked and schedules
 * StartMove, which lets CanMove pass and wakes the driver. From then on the driver's inputs go to
 * the wheels through Engine, Brake and Steer, while FixedUpdate measures the speed and heading
 * those rely on and lets the turret's target change the driver's goal.
 */
#include "game/battle/world/vehicles/Vehicle.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"
#include "game/battle/world/vehicles/Tavro_AICarController.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Vehicle)

float Vehicle::Curve::Evaluate(float time) const {
    // Linear between neighbouring keys and constant beyond the ends; keys must be in rising order
    // of time. With keys (0, 1) and (1, 0), time 0.25 gives 0.75.
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (time <= keys[i].first) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            return t1 > t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v1;
        }
    return keys.back().second;
}

void Vehicle::SetUp() {
    engine::Node* node = GetNode();
    if (Waypoints && !Waypoints->waypoints.empty() && Waypoints->waypoints.front()) {
        _startPosition = Waypoints->waypoints.front()->Position();
        // A route of one point has no direction of its own: the vehicle keeps the way it faces.
        _startForward = node->Forward();
        if (Waypoints->waypoints.size() > 1 && Waypoints->waypoints[1]) {
            const engine::Vector3 along = Waypoints->waypoints[1]->Position() - _startPosition;
            if (glm::length(along) > 0.0f) _startForward = glm::normalize(along);
        }
    } else {
        _startPosition = node->Position();
        _startForward = node->Forward();
    }
    // Starting the downward ray high above finds the ground even when the waypoint lies below its
    // surface.
    _startPosition.y += 500.0f;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(_startPosition, engine::Vec3::Down, 2000.0f, 1, hit)) _startPosition = hit.point;
    _shootingScript = node->GetComponent<ShootingEnemy>();
    _aiCarController = node->GetComponent<Tavro_AICarController>();
    if (!_aiCarController) Direction = RunDirection::Stay;
    // Becomes the middle of the front wheels: (-1, 0, 2) and (1, 0, 2) give (0, 0, 2). It is later
    // read in the vehicle's own space, so the wheels' local positions have to be in that space.
    // Without front wheels it stays at the vehicle's origin.
    _raycastFrontPositionLocal = engine::Vector3(0.0f);
    size_t count = 0;
    for (const auto& wheel : FrontWheels)
        if (wheel) {
            _raycastFrontPositionLocal += wheel->GetNode()->LocalPosition();
            ++count;
        }
    if (count > 0) _raycastFrontPositionLocal /= static_cast<float>(count);
    MapActiveObject::SetUp();
}

void Vehicle::Init() {
    if (auto* body = rigidbody()) {
        // A centre of mass below the node makes the vehicle harder to tip over.
        body->SetCenterOfMass({0.0f, -1.0f, 0.0f});
        body->SetVelocity(engine::Vec3::Zero);
    }
    _followTarget = false;
    MapActiveObject::Init();
    // Takes back what Die did to the models and wheels, so a destroyed vehicle can be used again.
    if (NormalObject) NormalObject->SetActive(true);
    if (BrokenObject) BrokenObject->SetActive(false);
    ForEachWheel([](engine::WheelCollider& wheel) { wheel.GetNode()->SetActive(true); });
    GetNode()->SetPositionAndRotation(_startPosition, engine::Quat::LookRotation(_startForward));
    if (_aiCarController) _aiCarController->SetEnabled(false);
    if (_shootingScript) _shootingScript->Init();
    _readyToGo = false;
    // Engine and Brake below read both values; leftovers from an earlier run could make them treat
    // the vehicle as rolling the wrong way.
    _direction = 1;
    _velocityDot = 1.0f;
    // Drops a StartMove still pending from an earlier Init, which would end the new start delay
    // too soon.
    CancelInvoke();
    Engine(0.0f);
    Steer(0.0f);
    Brake(1.0f);
    Invoke(
        "StartMove", [this] { StartMove(); }, StartDelay);
}

void Vehicle::StartMove() {
    _readyToGo = true;
    if (!_aiCarController) return;
    SetAIType();
    _aiCarController->Init();
}

void Vehicle::SetAIType() {
    if (!_aiCarController) return;
    using AIType = Tavro_AICarController::AIType;
    switch (Direction) {
        // Standing still is a chase without a quarry: as long as targetChase is unset, Navigation
        // switches the driver off in its first step.
        case RunDirection::Stay:
            _aiCarController->_AIType = AIType::ChasePlayer;
            break;
        case RunDirection::Circle:
            _aiCarController->_AIType = AIType::CircleWaypoints;
            break;
        case RunDirection::Return:
            _aiCarController->_AIType = AIType::ReturnWaypoints;
            break;
        case RunDirection::OneWay:
            _aiCarController->_AIType = AIType::OnWayWaypoints;
            break;
    }
    _aiCarController->SetEnabled(true);
    _aiCarController->waypointsContainer = Waypoints;
    // A chase leaves its arrival callback behind, which must not fire at the end of a lap.
    _aiCarController->OnLapComplete = nullptr;
}

bool Vehicle::CanMove() const {
    return isActive() && !PowerOff() && _readyToGo;
}

engine::Vector3 Vehicle::RaycastFrontPositionWorld() const {
    return GetNode()->TransformPoint(_raycastFrontPositionLocal);
}

template <class F>
void Vehicle::ForEachWheel(F&& f) {
    for (const auto& wheel : FrontWheels)
        if (wheel) f(*wheel);
    for (const auto& wheel : RearWheels)
        if (wheel) f(*wheel);
    for (const auto& group : AdditionWheels)
        for (const auto& wheel : group.Wheels)
            if (wheel) f(*wheel);
}

// Drives only when the vehicle is not already moving against the chosen direction; otherwise
// torque is zero and Brake does the work. The margin of 0.1 lets a vehicle sliding almost sideways
// still pull away. Torque then follows the curve over the share of MaxSpeed reached.
void Vehicle::Engine(float val) {
    if (IgnoringDriver()) return;
    float torque = 0.0f;
    if ((_direction >= 1 && _velocityDot > -0.1f) || (_direction < 0 && _velocityDot < 0.1f)) {
        torque = Acceleration * val * AccelerationCurve.Evaluate(_speed / MaxSpeed) * static_cast<float>(_direction);
        if (_followTarget) torque *= BehaviorKoef;
    }
    ForEachWheel([torque](engine::WheelCollider& wheel) { wheel.SetMotorTorque(torque); });
}

void Vehicle::Brake(float val) {
    if (IgnoringDriver()) return;
    // The counterpart of the test in Engine: with direction 1 and _velocityDot at -0.5 the full
    // brake force applies whatever the input, until the roll has stopped.
    const bool rollingBack = (_direction >= 1 && _velocityDot < -0.1f) || (_direction < 0 && _velocityDot > 0.1f);
    const float torque = rollingBack ? BrakeForce : BrakeForce * val;
    ForEachWheel([torque](engine::WheelCollider& wheel) { wheel.SetBrakeTorque(torque); });
}

void Vehicle::Steer(float val) {
    for (const auto& wheel : FrontWheels)
        if (wheel) wheel->SetSteerAngle(MaxWheelAngle * val);
    // SteerKoef scales the angle per group: 0 keeps its wheels straight, a negative value turns
    // them against the front ones.
    for (const auto& group : AdditionWheels)
        for (const auto& wheel : group.Wheels)
            if (wheel) wheel->SetSteerAngle(MaxWheelAngle * val * group.SteerKoef);
}

void Vehicle::SetGasInput(float value) {
    Engine(value);
    _gasInput = value;
}

void Vehicle::SetSteerInput(float value) {
    Steer(value);
    _steerInput = value;
}

void Vehicle::SetBrakeInput(float value) {
    Brake(value);
    _brakeInput = value;
}

void Vehicle::SetInput(float gasInput, float brakeInput, float steerInput) {
    SetGasInput(gasInput);
    SetBrakeInput(brakeInput);
    SetSteerInput(steerInput);
}

void Vehicle::FixedUpdate() {
    if (!CanMove()) return;
    const engine::Vector3 velocity = rigidbody() ? rigidbody()->Velocity() : engine::Vec3::Zero;
    // Metres per second become km/h, 10 giving 36, so MaxSpeed and the driver's thresholds compare
    // against km/h.
    _speed = glm::length(velocity) * 3.6f;
    // A standstill has no direction: neither forward nor backward blocks the engine.
    _velocityDot = glm::length(velocity) > 0.0f ? glm::dot(forward(), glm::normalize(velocity)) : 0.0f;
    MapActiveObject* target = _shootingScript ? _shootingScript->Target() : nullptr;
    if (!target) {
        // The chase itself goes on: the marker stays where the target was last seen, and
        // OnTargetPosition decides what follows once the driver gets there.
        _followTarget = false;
        return;
    }
    switch (Behavior) {
        case AgroBehavior::Agressive:
            // Once the chase is set up, moving the marker is enough, as the driver already holds
            // it as its goal.
            if (_followTarget) {
                (*_targetObject)->SetPosition(target->position());
                return;
            }
            CheckTargetObject();
            (*_targetObject)->SetPosition(target->position());
            if (_aiCarController) {
                _aiCarController->_AIType = Tavro_AICarController::AIType::ChasePlayer;
                _aiCarController->targetChase = _targetObject->Get();
                _aiCarController->OnLapComplete = [this] { OnTargetPosition(); };
                _aiCarController->SetEnabled(true);
            }
            _followTarget = true;
            break;
        case AgroBehavior::Passive:
            if (!_followTarget) {
                Engine(0.0f);
                _gasInput = 0.0f;
                Brake(1.0f);
                _brakeInput = 1.0f;
                _followTarget = true;
            }
            break;
        case AgroBehavior::Run:
            break;
    }
}

// The driver chases this marker node instead of the target, so the goal can outlive the target or
// be moved back to the start position. It is created once and reused.
void Vehicle::CheckTargetObject() {
    if (*_targetObject) return;
    *_targetObject = engine::Node::Create("Target_" + GetNode()->Name(), GetNode()->Parent());
}

// Called by the driver in every step it spends near the marker. While the turret has a target the
// chase continues; after that the vehicle resumes its route, or, if it has none to follow, the
// marker moves to the start position and draws it home.
void Vehicle::OnTargetPosition() {
    if (_shootingScript && _shootingScript->HasTarget()) return;
    if (Direction != RunDirection::Stay) {
        // Back on its route, heading for the waypoint it left it for.
        const int32_t waypoint = _aiCarController ? _aiCarController->currentWaypoint : 0;
        SetAIType();
        if (_aiCarController) _aiCarController->currentWaypoint = waypoint;
        return;
    }
    CheckTargetObject();
    (*_targetObject)->SetPosition(_startPosition);
    if (_aiCarController) _aiCarController->OnLapComplete = nullptr;
}

void Vehicle::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || collision.contacts.empty()) return;
    const engine::Vector3 impulse = collision.impulse;
    // Impulses below three times DamageImpulse do no damage: a ratio of 2.9 gives 0.9 and is cut
    // to 0, 3 gives 1, 5 gives 3.
    float damage = glm::length(impulse) / DamageImpulse - 2.0f;
    if (damage < 1.0f) damage = 0.0f;
    const engine::Vector3 point = collision.contacts.front().point;
    auto* other = collision.collider->GetNode()->GetComponent<DestroybleObject>();
    Hit(damage, point, -impulse, other, Weapon::WeaponType::Ram, false);
    // Only an object without a rigid body is hit from here. Another vehicle has this same handler
    // and would otherwise take the blow twice.
    if (other && !other->rigidbody()) other->Hit(damage, point, impulse, this, Weapon::WeaponType::Ram, false);
}

// Stops the driver first, so it sends no more inputs, then swaps the intact model for the wreck.
// The base class comes last, after the explosion has been shown; Init reverses the visible
// changes.
void Vehicle::Die(DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    if (_aiCarController) _aiCarController->SetEnabled(false);
    if (NormalObject) NormalObject->SetActive(false);
    if (BrokenObject) BrokenObject->SetActive(true);
    Brake(1.0f);
    ForEachWheel([](engine::WheelCollider& wheel) { wheel.GetNode()->SetActive(false); });
    // Without a centre of its own the wreck's fire follows the vehicle; the death is reported either way.
    engine::Node* follow = CenterTransform ? CenterTransform.Get() : GetNode();
    ExplosionController::Show(DestroyExplosion, follow, 0.0f, faction(), 0.0f, 0.0f, true, sender, weaponType);
    MapActiveObject::Die(sender, weaponType, sniperShot);
}
