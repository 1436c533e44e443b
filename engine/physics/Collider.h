#pragma once

#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
struct ColliderProxy;

// Base of every collider. A collider takes part in the physics world while it is enabled on a node active in
// hierarchy; it belongs to the nearest enabled RigidBody on its node or up its parent chain, else it is static.
// Its layer is its node's layer.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Coulomb friction and restitution, combined with the other side's by their mean. A body uses those of its
    // first solid collider.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The world axis-aligned box around the collider at its node's present pose.
    engine::Bounds Bounds() const;
    // The point of the collider nearest to `position` (the position itself when it lies inside a solid shape).
    Vector3 ClosestPoint(const Vector3& position) const;
    // The body this collider moves with, or none for a static collider.
    RigidBody* AttachedRigidbody() const;

    // The shape in node-local space.
    virtual ColliderShape Shape() const = 0;

protected:
    Collider() = default;
    // A copy is a new collider: it keeps the settings, not the registration.
    Collider(const Collider&);
    // Subclasses call this after any change of their shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    // Registration with the world; a subclass's OnEnable/OnDisable cannot bypass it.
    void EngineEnable() final;
    void EngineDisable() final;

    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    // The world's record of this component while registered: a copy registers its own.
    RunTimeState<ColliderProxy*> proxy_;
};

}  // namespace engine
