#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class Node;
class RigidBody;

// What a ray or sphere cast struck. For a sphere cast, `point` is where the sphere touched and `distance` how far
// its centre travelled.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0.0f;
    Ref<engine::Collider> collider;
    int triangleIndex = -1;  // mesh colliders only

    Node* GetNode() const { return collider ? collider->GetNode() : nullptr; }
    RigidBody* Rigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
};

}  // namespace engine
