/*
 * Ties a collider's lifetime and edits to the physics world and answers geometric questions about
 * it. Enabling adds it to the world; edits and removal reach the world only while the proxy is
 * set. Bounds and closest point bypass the world's record and are computed from the shape and the
 * node's current pose.
 */
#include "engine/physics/Collider.h"

#include "engine/core/FiniteCheck.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {

WorldShape PlaceNow(const Collider& c) {
    const Node& node = *c.GetNode();
    return WorldShape::Place(c.Shape(), node.Position(), node.Rotation(), node.LossyScale());
}

}  // namespace

Collider::Collider(const Collider&) = default;

// A collider the runtime tore down without its disable (the world going with the runtime) leaves the same way.
Collider::~Collider() {
    // The derived part is already gone here, so nothing reached from this call may use Shape(),
    // which is pure virtual in this class.
    EngineDisable();
}

void Collider::EngineEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::EngineDisable() {
    if (*proxy_)
        if (auto* world = PhysicsWorld::Find()) world->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    if (!AcceptFinite(GetNode(), "Collider.SetFriction", friction)) return;
    friction_ = friction;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    if (!AcceptFinite(GetNode(), "Collider.SetBounciness", bounciness)) return;
    bounciness_ = bounciness;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Before registration there is nothing to update, so setters can be called freely on a
    // disabled collider.
    if (*proxy_)
        if (auto* world = PhysicsWorld::Find()) world->Changed(*this);
}

engine::Bounds Collider::Bounds() const {
    WorldShape placed = PlaceNow(*this);
    // Without geometry the answer is a zero-size box at the node, which still gives callers a
    // usable position.
    if (placed.kind == ColliderShape::Kind::None) return engine::Bounds(GetNode()->Position(), Vec3::Zero);
    return ShapeGeometry::Aabb(placed);
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    WorldShape placed = PlaceNow(*this);
    if (placed.kind == ColliderShape::Kind::None) return GetNode()->Position();
    return Vector3(ShapeGeometry::ClosestPoint(placed, glm::dvec3(position)));
}

RigidBody* Collider::AttachedRigidbody() const {
    return PhysicsWorld::FindOwner(GetNode());
}

}  // namespace engine
