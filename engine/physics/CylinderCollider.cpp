#include "engine/physics/CylinderCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CylinderCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CylinderCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CylinderCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CylinderCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CylinderCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Cylinder;
    s.center = center_;
    s.radius = std::fabs(radius_);
    s.height = std::fabs(height_);
    s.direction = std::clamp(direction_, 0, 2);
    return s;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::CylinderCollider)
