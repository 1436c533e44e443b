/*
 * Stores a box's centre and size and reports them as a ColliderShape; each accepted change is
 * passed on through ShapeChanged().
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FiniteCheck.h"
namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    if (!AcceptFinite(GetNode(), "BoxCollider.SetCenter", c)) return;
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    if (!AcceptFinite(GetNode(), "BoxCollider.SetSize", s)) return;
    size_ = s;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    // A negative size mirrors nothing: (-2,1,1) gives the same box as (2,1,1).
    s.size = glm::abs(size_);
    return s;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::BoxCollider)
