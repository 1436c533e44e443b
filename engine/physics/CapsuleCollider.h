#pragma once

#include "engine/physics/AxialCollider.h"

namespace engine {

// A capsule along a local axis; `Height()` includes both caps and is never less than twice the radius.
class CapsuleCollider : public AxialCollider {
public:
    CapsuleCollider() : AxialCollider(ColliderShape::Kind::Capsule) {}
    CapsuleCollider(float radius, float height, int direction = 1, const Vector3& center = Vector3(0))
        : AxialCollider(ColliderShape::Kind::Capsule, radius, height, direction, center) {}
};

}  // namespace engine
