#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>

namespace engine {

struct BodyProxy;
class PhysicsWorld;

// How AddForce, AddForceAtPosition and AddTorque read their argument.
enum class ForceMode {
    Force,           // newtons (newton-metres), spread over the next fixed step
    Acceleration,    // metres per second squared (radians), whatever the mass
    Impulse,         // newton-seconds, at once at the next step
    VelocityChange,  // metres (radians) per second, whatever the mass
};

// Rotation axes a body may not turn about, in world axes.
enum class RigidBodyConstraints : uint32_t {
    None = 0,
    FreezeRotationX = 1u << 0,
    FreezeRotationY = 1u << 1,
    FreezeRotationZ = 1u << 2,
    FreezeRotation = 7u,
};
inline RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool HasFlag(RigidBodyConstraints set, RigidBodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// A simulated body: its node is moved by the physics step and its colliders (on its node and below, down to the
// next body) make its solid. Forces gathered between steps act in the next fixed step; velocities read what the
// last step left, or what was set since. Angular velocity is in radians per second about world axes.
class RigidBody : public Component {
public:
    RigidBody() = default;
    // A copy is a new body with the same settings and motion.
    RigidBody(const RigidBody&);
    ~RigidBody() override;

    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by code (its node, MovePosition, MoveRotation) and pushes dynamic bodies.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidBodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidBodyConstraints constraints);

    // In the node's local space. Until set, the volume-weighted centre of the body's solid colliders.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;

    Vector3 Velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& w);
    // The velocity of the body's material at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The pose of the body's node. Setting it teleports the body at once, keeping its velocity.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    // Moves the body to the pose within the next step: a kinematic body sweeps there and pushes what it meets, a
    // dynamic one is placed there keeping its velocity.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position`: force x (1 - d / radius), d being the distance from `position` to the nearest
    // point of the body's solid colliders, applied at that point along the line from the centre (lowered by
    // `upwardsModifier`) to it. Nothing beyond the radius; a radius of 0 gives the full force at any distance; a
    // centre inside the body pushes at the centre of mass.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsWorld;
    // Registration with the world; a subclass's OnEnable/OnDisable cannot bypass it.
    void EngineEnable() final;
    void EngineDisable() final;
    void SettingsChanged();
    void ShapeChanged();
    // A force of the world's step, which knows the centre of mass already (a lookup of the world per force costs).
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, const Vector3& centerOfMass);
    // The turn a force gives about the centre of mass from its lever arm.
    void AddTorqueOf(const Vector3& force, const Vector3& arm, ForceMode mode);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
    bool centerOfMassSet_ = false;
    Vector3 centerOfMass_{0, 0, 0};

    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    // What code asked of the body since the last step: a copy has asked nothing yet.
    struct Pending {
        bool velocityDirty = false;  // set by code since the last step
        // Gathered for the next step, about the world centre of mass.
        Vector3 force{0, 0, 0};
        Vector3 torque{0, 0, 0};
        Vector3 deltaVelocity{0, 0, 0};
        Vector3 deltaAngularVelocity{0, 0, 0};
        Vector3 angularImpulse{0, 0, 0};
        bool movePositionSet = false;
        bool moveRotationSet = false;
        Vector3 movePosition{0, 0, 0};
        Quaternion moveRotation{1, 0, 0, 0};
    };
    RunTimeState<Pending> pending_;

    // The world's record of this component while registered: a copy registers its own.
    RunTimeState<BodyProxy*> proxy_;
};

}  // namespace engine
