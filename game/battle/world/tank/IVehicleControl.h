#pragma once

#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"

#include <cstdint>

// What a driver sees of the vehicle it drives; setting an input applies it to the wheels at once.
class IVehicleControl {
public:
    virtual ~IVehicleControl() = default;

    virtual engine::Vector3 RaycastFrontPositionWorld() const = 0;
    virtual engine::Vector3 RaycastFrontPositionLocal() const = 0;
    virtual engine::RigidBody* rigidbody() const = 0;
    // 1 forward, -1 reverse, 0 none.
    virtual int32_t direction() const = 0;
    virtual void SetDirection(int32_t direction) = 0;
    virtual bool CanMove() const = 0;
    virtual engine::Vector3 forward() const = 0;
    // km/h.
    virtual float speed() const = 0;
    virtual float gasInput() const = 0;
    virtual void SetGasInput(float value) = 0;
    virtual float steerInput() const = 0;
    virtual void SetSteerInput(float value) = 0;
    virtual float brakeInput() const = 0;
    virtual void SetBrakeInput(float value) = 0;
};
