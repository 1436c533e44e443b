/*
 * Stores a sphere's centre and radius and describes them as a ColliderShape; a setter stores its
 * value before calling ShapeChanged and keeps the old one when AcceptFinite refuses.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include "engine/core/FiniteCheck.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    if (!AcceptFinite(GetNode(), "SphereCollider.SetCenter", c)) return;
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (!AcceptFinite(GetNode(), "SphereCollider.SetRadius", r)) return;
    radius_ = r;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    // The stored radius keeps its sign; only the described shape uses its magnitude.
    s.radius = std::fabs(radius_);
    return s;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::SphereCollider)
