#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/physics/Collider.h"

namespace engine {

// The suspension spring: force per metre of compression beyond the rest point, force per metre per second of
// compression speed, and the rest point as a fraction of the travel (0 fully extended, 1 fully compressed).
struct WheelSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

struct WheelHit {
    Ref<engine::Collider> collider;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    Vector3 forwardDir{0, 0, 0};   // rolling direction on the ground
    Vector3 sidewaysDir{0, 0, 0};  // to the wheel's right on the ground
    float force = 0.0f;            // suspension force, newtons
};

// A wheel of its own making: a ray cast down the node's -Up from `Center()` (the top of the travel) finds the
// ground within `SuspensionDistance() + Radius()`; a spring and damper then carry the parent body, the motor drives
// with MotorTorque / Radius, the brake resists rolling with up to BrakeTorque / Radius, and side grip resists
// sliding, all within friction x load. It has no solid of its own: queries and contacts never see it.
class WheelCollider : public Collider {
public:
    WheelCollider() = default;

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& c);
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float SuspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float d);
    const WheelSpring& SuspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const WheelSpring& s);
    // Grip coefficients along and across the rolling direction.
    float ForwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(float mu);
    float SidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(float mu);

    float MotorTorque() const { return motorTorque_; }
    void SetMotorTorque(float newtonMetres);
    float BrakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float newtonMetres);
    // Degrees about the node's up axis; positive steers right.
    float SteerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees);

    // State of the last physics step.
    bool IsGrounded() const { return run_->grounded; }
    bool GetGroundHit(WheelHit& hit) const;
    // The wheel's centre on its suspension and its rotation (steer and roll).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    float Rpm() const { return run_->rpm; }

    ColliderShape Shape() const override { return {}; }

private:
    friend class WheelSolver;

    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    WheelSpring spring_;
    float forwardFriction_ = 1.0f;
    float sidewaysFriction_ = 1.0f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;

    // What the last step found and did.
    struct Contact {
        bool grounded = false;
        WheelHit hit;
        float travel = 0.0f;  // distance of the wheel's centre below Center()
        float rollAngle = 0.0f;
        float rpm = 0.0f;
    };
    RunTimeState<Contact> run_;
};

}  // namespace engine
