#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class Node;
class RigidBody;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    // Points from the other collider toward the receiving one (up, for a body resting on the ground).
    Vector3 normal{0, 0, 0};
    float separation = 0.0f;  // negative while the solids overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact report as the receiving side sees it; the pointers are valid for the duration of the call.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Node* node = nullptr;            // its node
    RigidBody* rigidbody = nullptr;  // its body, or none for a static collider
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts;
    // The other side's velocity minus this side's, at the first contact point.
    Vector3 relativeVelocity{0, 0, 0};
    // The total impulse this side gave the other in the step (N·s): it points from this side into the other, so
    // a body landing on the ground reads a downward impulse. Divide by the fixed step for the mean force.
    Vector3 impulse{0, 0, 0};
};

}  // namespace engine
