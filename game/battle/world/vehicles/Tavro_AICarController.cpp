/*
 * Drives a vehicle through IVehicleControl. The UpdateMetod routine casts obstacle rays and leaves
 * a steering correction in _rayInput; each physics step Navigation blends it with the path
 * direction into steer, gas and brake, FeedVehicle passes these on, and Resetting reverses a stuck
 * vehicle. The navigation agent sits on a node of its own that is moved to the vehicle's front
 * every step, so it supplies the direction and not the motion. Init must run before FixedUpdate
 * has any effect.
 */
#include "game/battle/world/vehicles/Tavro_AICarController.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"
#include "game/battle/world/vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Tavro_AICarController)

using engine::Mathf::Lerp;

IVehicleControl* Tavro_AICarController::carController() const {
    return GetNode()->GetComponent<Vehicle>();
}

void Tavro_AICarController::OnEnable() {
    _resetTime = 0.0f;
    if (IVehicleControl* car = carController()) car->SetDirection(1);
}

void Tavro_AICarController::Init() {
    InitNavigator();
    IVehicleControl* car = carController();
    rigid = car ? car->rigidbody() : nullptr;
    currentWaypoint = 0;
    waypointIncrement = 1;
    SetEnabled(true);
    // The routine never ends, so a second Init must not start another one beside it.
    if (!*_routineRunning) StartRoutine(UpdateMetod());
    _initialized = true;
}

void Tavro_AICarController::InitNavigator() {
    // Init may run again, and the previous navigator node would otherwise stay in the scene.
    if (*_navigatorObject) engine::Destroy(_navigatorObject->Get());
    IVehicleControl* car = carController();
    engine::Node* node = engine::Node::Create("Navigator_" + GetNode()->Name(), GetNode()->Parent());
    node->SetPosition(car ? car->RaycastFrontPositionWorld() : GetNode()->Position());
    auto* agent = node->AddComponent<engine::NavAgent>();
    agent->SetRadius(NavigatorRadius);
    // With a speed of 1 the desired velocity serves as a direction, which Navigation relies on
    // when it scales the sideways part into steering.
    agent->SetSpeed(1.0f);
    agent->SetAngularSpeed(1000.0f);
    agent->SetHeight(NavigatorHeight);
    agent->SetAvoidancePriority(50);
    *_navigatorObject = node;
    *_navigator = agent;
}

engine::Routine Tavro_AICarController::UpdateMetod() {
    *_routineRunning = true;
    const float period = engine::Random::Range(1.0f, 1.15f) * 0.1f;
    while (true) {
        IVehicleControl* car = carController();
        if (car && car->CanMove() && Enabled()) FixedRaycasts();
        co_await engine::WaitSeconds(period);
    }
}

// Casts relative to the travel direction, so the fan points backwards in reverse. The nearer the
// hit, the stronger the result: a = -1, length 20 and a hit at 5 give -0.75. The vehicle is used
// unchecked, so the caller has to make sure there is one.
float Tavro_AICarController::Ray(float angle, float length, float a) {
    IVehicleControl* car = carController();
    const engine::Vector3 along = car->forward() * static_cast<float>(car->direction());
    const engine::Vector3 direction = engine::Quat::AngleAxis(angle, GetNode()->Up()) * along;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(car->RaycastFrontPositionWorld(), direction, length, obstacleLayers, hit))
        return 0.0f;
    if (!hit.collider || hit.collider->IsTrigger() || hit.collider->GetNode()->Root() == GetNode()) return 0.0f;
    _raycasting = true;
    return Lerp(a, 0.0f, hit.distance / length);
}

void Tavro_AICarController::FixedRaycasts() {
    if (!carController()) return;
    _raycasting = false;
    const float wide = static_cast<float>(wideRayLength);
    const float tight = static_cast<float>(tightRayLength);
    const float side = static_cast<float>(sideRayLength);
    const float sum = Ray(25.0f, wide, -0.5f) + Ray(-25.0f, wide, 0.5f) + Ray(7.0f, tight, -1.0f) +
                      Ray(-7.0f, tight, 1.0f) + Ray(90.0f, side, -1.0f) + Ray(-90.0f, side, 1.0f);
    if (!_raycasting) {
        _ignoreWaypointNow = false;
        _rayInput = 0.0f;
        return;
    }
    _rayInput = sum;
    _ignoreWaypointNow = std::abs(_rayInput) > 0.5f;
}

void Tavro_AICarController::FixedUpdate() {
    IVehicleControl* car = carController();
    if (!_initialized || !car) return;
    if (*_navigatorObject) (*_navigatorObject)->SetPosition(car->RaycastFrontPositionWorld());
    if (!car->CanMove()) return;
    Navigation();
    FeedVehicle();
    Resetting();
}

void Tavro_AICarController::Navigation() {
    IVehicleControl* car = carController();
    engine::NavAgent* agent = navigator();
    const bool route = _AIType != AIType::ChasePlayer;
    const bool noRoute = !waypointsContainer || waypointsContainer->waypoints.empty();
    if ((!route && !targetChase) || (route && noRoute) || !car || !agent) {
        SetEnabled(false);
        return;
    }
    engine::Node* navigatorNode = agent->GetNode();
    const float facing = glm::dot(navigatorNode->Forward(), car->forward());
    // Between -0.25 and 0.25 the direction stays as it is, which keeps the vehicle from flipping
    // back and forth when the path lies sideways. The flag is raised only on a change from
    // forward, so backing up begun by Resetting is not taken for this kind.
    if (facing < -0.25f) {
        if (car->direction() == 1) _reversingToPath = true;
        car->SetDirection(-1);
    } else if (_reversingToPath && facing > 0.25f) {
        // Without this a vehicle kept backing away from a path that had come round ahead of it, off the map.
        _reversingToPath = false;
        car->SetDirection(1);
    }
    if (car->direction() == 1) _reversingToPath = false;
    const engine::Vector3 local = GetNode()->InverseTransformDirection(agent->DesiredVelocity());
    // A sideways share of 0.5 steers 0.75; from about 0.67 on it is full lock.
    const float n = std::clamp(1.5f * local.x, -1.0f, 1.0f);
    const float speed = car->speed();
    if (car->direction() == 1)
        _steerInput = std::clamp(_rayInput + (_ignoreWaypointNow ? 0.0f : n), -1.0f, 1.0f);
    else
        _steerInput = std::clamp(-n - _rayInput, -1.0f, 1.0f);

    // In a zone braking grows with the excess speed: a limit of 50 at speed 75 gives 0.5.
    // Elsewhere it follows the steering from speed 25 up, so half lock brakes 0.425.
    if (inBrakeZone)
        _brakeInput = Lerp(0.0f, 1.0f, (speed - maximumSpeedInBrakeZone) / maximumSpeedInBrakeZone);
    else
        _brakeInput = speed >= 25.0f ? Lerp(0.0f, 0.85f, std::abs(_steerInput)) : 0.0f;
    if (!agent->IsOnNavMesh() && _brakeInput < 0.5f && speed > 5.0f) _brakeInput = 0.5f;

    if (inBrakeZone)
        _gasInput = Lerp(1.0f, 0.0f, speed / maximumSpeedInBrakeZone);
    else
        _gasInput =
            speed >= 10.0f ? std::clamp(1.0f - (std::abs(n / 10.0f) - std::abs(_rayInput / 10.0f)), 0.75f, 1.0f) : 1.0f;

    const engine::Vector3 position = GetNode()->Position();
    if (!route) {
        if (agent->IsOnNavMesh()) agent->SetDestination(targetChase->Position());
        if (glm::distance(position, targetChase->Position()) < static_cast<float>(nextWaypointPassRadius) &&
            OnLapComplete)
            OnLapComplete();
        return;
    }
    const auto& waypoints = waypointsContainer->waypoints;
    const int32_t count = static_cast<int32_t>(waypoints.size());
    // The index can be set from outside and the route exchanged, so it is brought into range
    // before use; the route is known to have at least one entry here.
    currentWaypoint = std::clamp(currentWaypoint, 0, count - 1);
    engine::Node* waypoint = waypoints[static_cast<size_t>(currentWaypoint)].Get();
    if (!waypoint) return;
    if (agent->IsOnNavMesh()) agent->SetDestination(waypoint->Position());
    // Height is left out, so a waypoint placed above or below the road can still be reached.
    engine::Vector3 level = waypoint->Position();
    level.y = position.y;
    if (glm::distance(position, level) >= static_cast<float>(nextWaypointPassRadius)) return;
    currentWaypoint += waypointIncrement;
    if (currentWaypoint >= 0 && currentWaypoint < count) return;
    switch (_AIType) {
        case AIType::CircleWaypoints:
            currentWaypoint = 0;
            if (OnLapComplete) OnLapComplete();
            break;
        case AIType::ReturnWaypoints:
            // The end point has just been passed, so the way back starts one before it: with 4
            // waypoints, index 4 becomes 2, and later -1 becomes 1. The bounds keep a single-point
            // route at 0. A lap counts on return to the start.
            if (currentWaypoint >= count) {
                currentWaypoint = std::max(count - 2, 0);
                waypointIncrement = -1;
            } else {
                currentWaypoint = std::min(1, count - 1);
                waypointIncrement = 1;
                if (OnLapComplete) OnLapComplete();
            }
            break;
        case AIType::OnWayWaypoints:
            // FeedVehicle still runs in this step, so these values reach the wheels although the
            // driver is being switched off.
            _gasInput = 0.0f;
            _brakeInput = 1.0f;
            if (OnLapComplete) OnLapComplete();
            SetEnabled(false);
            break;
        case AIType::ChasePlayer:
            break;
    }
}

void Tavro_AICarController::FeedVehicle() {
    IVehicleControl* car = carController();
    if (!car) return;
    float gas = _gasInput;
    // The limit bites only in the last tenth: with a maximum of 100, gas is untouched up to 90,
    // halved at 95 and zero at 100.
    if (limitSpeed && car->direction() == 1)
        gas *= engine::Mathf::Clamp01(Lerp(10.0f, 0.0f, car->speed() / maximumSpeed));
    const float steer =
        smoothedSteer ? Lerp(car->steerInput(), _steerInput, engine::Time::FixedDeltaTime() * 20.0f) : _steerInput;
    car->SetGasInput(gas);
    car->SetSteerInput(steer);
    car->SetBrakeInput(_brakeInput);
}

// Stuck time adds up while the vehicle is slow and is not cleared by merely moving again. After 2
// seconds it backs up, remembering where its front was; 4 seconds of stuck time, speed 25 or more
// than 15 units of distance ends that and restores forward.
void Tavro_AICarController::Resetting() {
    IVehicleControl* car = carController();
    if (!car) return;
    const float speed = car->speed();
    const engine::Vector3 velocity = rigid ? rigid->Velocity() : engine::Vec3::Zero;
    const float forwardSpeed = GetNode()->InverseTransformDirection(velocity).z;
    if (speed <= 5.0f && forwardSpeed < 1.0f) _resetTime += engine::Time::FixedDeltaTime();
    if (_resetTime >= 2.0f && _resetTime < 4.0f) {
        if (car->direction() == 1) {
            _resetPosition = car->RaycastFrontPositionWorld();
            _resetDistance = 0.0f;
            car->SetDirection(-1);
        } else {
            _resetDistance = glm::distance(car->RaycastFrontPositionWorld(), _resetPosition);
        }
    }
    if (_resetTime >= 4.0f || speed >= 25.0f || _resetDistance > 15.0f) {
        car->SetDirection(1);
        _resetTime = 0.0f;
        _resetDistance = 0.0f;
    }
}
