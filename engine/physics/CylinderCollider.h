#pragma once

#include "engine/physics/AxialCollider.h"

namespace engine {

// A solid cylinder with flat ends along a local axis.
class CylinderCollider : public AxialCollider {
public:
    CylinderCollider() : AxialCollider(ColliderShape::Kind::Cylinder) {}
    CylinderCollider(float radius, float height, int direction = 1, const Vector3& center = Vector3(0))
        : AxialCollider(ColliderShape::Kind::Cylinder, radius, height, direction, center) {}
};

}  // namespace engine
