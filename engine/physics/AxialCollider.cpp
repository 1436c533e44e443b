#include "engine/physics/AxialCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AxialCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void AxialCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void AxialCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void AxialCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

ColliderShape AxialCollider::Shape() const {
    ColliderShape s;
    s.kind = kind_;
    s.center = center_;
    s.radius = std::fabs(radius_);
    s.height = std::fabs(height_);
    s.direction = std::clamp(direction_, 0, 2);
    return s;
}

}  // namespace engine
