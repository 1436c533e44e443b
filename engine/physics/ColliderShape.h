#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Mesh.h"

#include <memory>

namespace engine {

// What a collider is, in its node's local space (before the node's scale): the physics world builds its solid
// and its queries from this.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Cylinder, Mesh };
    Kind kind = Kind::None;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule, cylinder
    float height = 2.0f;    // capsule (caps included), cylinder
    int direction = 1;      // axis of capsule and cylinder: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
