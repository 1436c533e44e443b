/*
 * Keeps the centre, radius, height and axis of a round collider and hands them out as a
 * ColliderShape. Setters store the value as given and end in ShapeChanged(); a centre, radius or
 * height that AcceptFinite refuses leaves the old one in place.
 */
#include "engine/physics/AxialCollider.h"

#include <algorithm>
#include <cmath>
#include "engine/core/FiniteCheck.h"

namespace engine {

void AxialCollider::SetCenter(const Vector3& c) {
    if (!AcceptFinite(GetNode(), "AxialCollider.SetCenter", c)) return;
    center_ = c;
    ShapeChanged();
}

void AxialCollider::SetRadius(float r) {
    if (!AcceptFinite(GetNode(), "AxialCollider.SetRadius", r)) return;
    radius_ = r;
    ShapeChanged();
}

void AxialCollider::SetHeight(float h) {
    if (!AcceptFinite(GetNode(), "AxialCollider.SetHeight", h)) return;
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
    // Signs and range are settled only here: radius -0.5 becomes 0.5, axis 5 becomes 2.
    s.radius = std::fabs(radius_);
    s.height = std::fabs(height_);
    s.direction = std::clamp(direction_, 0, 2);
    return s;
}

}  // namespace engine
