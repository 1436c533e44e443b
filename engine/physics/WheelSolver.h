#pragma once

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <functional>
#include <vector>

namespace engine {

class Collider;
class RigidBody;
class WheelCollider;

// What the wheels need of the body they carry, at the start of the step.
struct WheelBodyState {
    Vector3 centerOfMass{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    Vector3 angularVelocity{0, 0, 0};
    // Gravity and the forces already gathered for the step, as an acceleration.
    Vector3 pendingAcceleration{0, 0, 0};
    float inverseMass = 0.0f;
    glm::mat3 inverseInertiaWorld{0.0f};
};

struct WheelForce {
    RigidBody* body = nullptr;  // none: the wheel's own body
    Vector3 force{0, 0, 0};
    Vector3 point{0, 0, 0};
};

// The bodies the ground colliders of a step belong to, each looked up once: nothing reparents a node while the
// wheels are solved.
class GroundOwners {
public:
    void Clear() { known_.clear(); }
    RigidBody* Of(const Collider& ground);

private:
    std::vector<std::pair<const Collider*, RigidBody*>> known_;
};

// The raycast suspension: Probe finds each wheel's ground, Solve turns spring, damper, motor, brake and grip into
// forces at the contact point. A grounded wheel carries its share (1 / grounded wheels of the body) of what it takes
// to stop the body's sliding within the step; grip is bounded by friction x suspension load.
class WheelSolver {
public:
    using GroundRay =
        std::function<bool(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit)>;
    // The ray a wheel feels for its ground with: from its mount down the node's -Up over suspension and radius.
    struct Feeler {
        Vector3 origin{0, 0, 0};
        Vector3 direction{0, 0, 0};
        float reach = 0.0f;
    };
    static Feeler FeelerOf(const WheelCollider& wheel);
    static void Probe(WheelCollider& wheel, const Feeler& feeler, const GroundRay& ray);
    static void Solve(WheelCollider& wheel, const WheelBodyState& body, int groundedWheels, float dt,
                      GroundOwners& owners, std::vector<WheelForce>& out);
    // Rolls an airborne wheel (or a wheel of a body that does not move by forces) without forces.
    static void Coast(WheelCollider& wheel, float dt);
};

}  // namespace engine
