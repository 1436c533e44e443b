#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"

#include <cstdint>
#include <functional>

class IVehicleControl;

// The driver of a computer-driven vehicle: it steers along a navigation-mesh path to the next waypoint (or the
// chase target), corrects with obstacle rays, and backs up when the vehicle is stuck.
class Tavro_AICarController : public engine::Component {
public:
    enum class AIType : int32_t { CircleWaypoints = 0, ChasePlayer = 1, ReturnWaypoints = 2, OnWayWaypoints = 3 };

    static constexpr int32_t AllLayers = ~0;

    int32_t obstacleLayers = AllLayers;
    int32_t wideRayLength = 20;
    int32_t tightRayLength = 20;
    int32_t sideRayLength = 3;
    bool limitSpeed = false;
    float maximumSpeed = 100.0f;
    bool smoothedSteer = true;
    float maximumSpeedInBrakeZone = 0.0f;
    bool inBrakeZone = false;
    int32_t nextWaypointPassRadius = 40;
    float NavigatorRadius = 3.0f;
    float NavigatorHeight = 3.0f;

    engine::Ref<Tavro_AIWaypointsContainer> waypointsContainer;
    int32_t currentWaypoint = 0;
    int32_t waypointIncrement = 1;
    engine::Ref<engine::Node> targetChase;
    AIType _AIType = AIType::CircleWaypoints;
    std::function<void()> OnLapComplete;

    void Init();
    void InitNavigator();

    // One drive step, in this order.
    void Navigation();
    void FeedVehicle();
    void Resetting();
    void FixedRaycasts();

    float rayInput() const { return _rayInput; }
    bool raycasting() const { return _raycasting; }
    bool ignoreWaypointNow() const { return _ignoreWaypointNow; }
    float resetTime() const { return _resetTime; }
    float resetDistance() const { return _resetDistance; }
    float steerInput() const { return _steerInput; }
    float gasInput() const { return _gasInput; }
    float brakeInput() const { return _brakeInput; }
    bool initialized() const { return _initialized; }
    engine::NavAgent* navigator() const { return _navigator->Get(); }

    void OnEnable() override;
    void FixedUpdate() override;

private:
    IVehicleControl* carController() const;
    engine::Routine UpdateMetod();
    // The obstacle ray's correction: lerp(a, 0, distance / length) when it meets something that is not the vehicle.
    float Ray(float angle, float length, float a);

    engine::Ref<engine::RigidBody> rigid;
    float _rayInput = 0.0f;
    bool _raycasting = false;
    bool _ignoreWaypointNow = false;
    float _resetTime = 0.0f;
    float _resetDistance = 0.0f;
    engine::Vector3 _resetPosition{0.0f};
    // The vehicle backs up because its path lies behind it (not to get unstuck); it drives forward again once the
    // path lies ahead.
    bool _reversingToPath = false;
    float _steerInput = 0.0f;
    float _gasInput = 0.0f;
    float _brakeInput = 0.0f;
    engine::RunTimeState<engine::Ref<engine::NavAgent>> _navigator;
    engine::RunTimeState<engine::Ref<engine::Node>> _navigatorObject;
    engine::RunTimeState<bool> _routineRunning;
    bool _initialized = false;
};
