/*
 * Declares a wheeled map object that a computer driver steers through the IVehicleControl
 * interface. The driver can read position, heading, speed and the current inputs from the getters,
 * and set gas, steer and brake one by one or together with SetInput. The driven wheels come as a
 * front list, a rear list and extra groups with a steering factor of their own. _followTarget and
 * Behavior together decide whether the driver's wishes count at all.
 */
#pragma once

#include "engine/core/Node.h"
#include "engine/core/RunTimeState.h"
#include "engine/physics/WheelCollider.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/tank/IVehicleControl.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"
#include "game/battle/world/vehicles/Tavro_AICarController.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"

#include <cstdint>
#include <utility>
#include <vector>

// A computer-driven wheeled vehicle: a simple wheel model driven through IVehicleControl by its driver, which may
// leave its route to chase (or stop for) what its turret sees.
class Vehicle : public MapActiveObject, public IVehicleControl {
public:
    // The values are spelled out, so a new entry can be inserted anywhere without renumbering the
    // others.
    enum class RunDirection : int32_t { Stay = 0, Circle = 1, Return = 2, OneWay = 3 };
    enum class AgroBehavior : int32_t { Passive = 0, Agressive = 1, Run = 2 };

    // A piecewise-linear curve over keys (time, value) in ascending time, held flat beyond its ends.
    struct Curve {
        // The default falls in a straight line from 1 to 0: time 0.25 gives 0.75, and time 1.5
        // still gives 0.
        std::vector<std::pair<float, float>> keys{{0.0f, 1.0f}, {1.0f, 0.0f}};
        float Evaluate(float time) const;
    };

    // The factor belongs to the group, so wheels that need different factors must go into separate
    // groups.
    struct AdditionSteerWheels {
        float SteerKoef = 0.0f;
        std::vector<engine::Ref<engine::WheelCollider>> Wheels;
    };

    static constexpr float DamageImpulse = 3000.0f;
    static constexpr float StartDelay = 1.0f;

    engine::Ref<engine::Node> NormalObject;
    engine::Ref<engine::Node> BrokenObject;
    // The route mode, not to be confused with _direction, the plain integer that direction()
    // reports.
    RunDirection Direction = RunDirection::Stay;
    engine::Ref<Tavro_AIWaypointsContainer> Waypoints;
    float Acceleration = 500.0f;
    Curve AccelerationCurve;
    float MaxSpeed = 100.0f;
    float MaxWheelAngle = 45.0f;
    float BrakeForce = 500.0f;
    std::vector<engine::Ref<engine::WheelCollider>> FrontWheels;
    std::vector<engine::Ref<engine::WheelCollider>> RearWheels;
    std::vector<AdditionSteerWheels> AdditionWheels;
    AgroBehavior Behavior = AgroBehavior::Passive;
    float BehaviorKoef = 1.0f;

    void Init() override;
    void StartMove();
    void SetAIType();
    void Die(DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) override;
    void CheckTargetObject();
    void OnTargetPosition();
    void SetInput(float gasInput, float brakeInput, float steerInput);

    engine::Vector3 RaycastFrontPositionWorld() const override;
    engine::Vector3 RaycastFrontPositionLocal() const override { return _raycastFrontPositionLocal; }
    // The qualified call picks the base class's body; an unqualified one would call this override
    // again without end.
    engine::RigidBody* rigidbody() const override { return DestroybleObject::rigidbody(); }
    int32_t direction() const override { return _direction; }
    // Stores whatever integer it gets, with no range check.
    void SetDirection(int32_t direction) override { _direction = direction; }
    bool CanMove() const override;
    engine::Vector3 forward() const override { return GetNode()->Forward(); }
    // Returns the stored value and measures nothing, so it is only as fresh as the last write to
    // _speed.
    float speed() const override { return _speed; }
    float gasInput() const override { return _gasInput; }
    void SetGasInput(float value) override;
    float steerInput() const override { return _steerInput; }
    void SetSteerInput(float value) override;
    float brakeInput() const override { return _brakeInput; }
    void SetBrakeInput(float value) override;

    bool readyToGo() const { return _readyToGo; }
    bool followTarget() const { return _followTarget; }
    float velocityDot() const { return _velocityDot; }
    // Unwraps the run-time state and then the reference; the caller gets a bare pointer that keeps
    // nothing alive.
    engine::Node* targetObject() const { return _targetObject->Get(); }
    // A reference to the member itself: copy it if the value must outlast a later change or the
    // vehicle.
    const engine::Vector3& startPosition() const { return _startPosition; }

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void SetUp() override;

private:
    void Engine(float val);
    void Steer(float val);
    void Brake(float val);
    // Every driven wheel: front, rear and the additional groups.
    template <class F>
    void ForEachWheel(F&& f);
    // Passive vehicles stand still while their turret has a target, whatever their driver asks.
    bool IgnoringDriver() const { return _followTarget && Behavior == AgroBehavior::Passive; }

    bool _readyToGo = false;
    engine::Ref<ShootingEnemy> _shootingScript;
    engine::Ref<Tavro_AICarController> _aiCarController;
    float _gasInput = 0.0f;
    float _brakeInput = 0.0f;
    float _steerInput = 0.0f;
    engine::RunTimeState<engine::Ref<engine::Node>> _targetObject;
    engine::Vector3 _startPosition{0.0f};
    engine::Vector3 _startForward{0.0f, 0.0f, 1.0f};
    // While this is true a Passive vehicle ignores its driver; an Agressive or Run one still
    // obeys, because IgnoringDriver() tests both conditions.
    bool _followTarget = false;
    float _velocityDot = 1.0f;
    int32_t _direction = 1;
    engine::Vector3 _raycastFrontPositionLocal{0.0f};
    float _speed = 0.0f;
};
