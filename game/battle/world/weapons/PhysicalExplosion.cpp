/*
 * Repeats its push on every Update while the object lives, so the total push grows with the number
 * of frames that fit in LifeTime. The first Update also schedules the destruction of the node.
 */
#include "game/battle/world/weapons/PhysicalExplosion.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

ENGINE_REGISTER_COMPONENT(PhysicalExplosion)

void PhysicalExplosion::Update() {
    const engine::Vector3 center = GetNode()->Position();
    for (engine::Collider* collider : engine::Physics::OverlapSphere(center, Radius)) {
        engine::Node* node = collider->GetNode();
        if (node->Tag() != "CanDestroy") continue;
        auto* body = node->GetComponent<engine::RigidBody>();
        // An object without a body gets one here and so can be moved; later updates find that body
        // and add no second.
        if (!body) body = node->AddComponent<engine::RigidBody>();
        body->AddExplosionForce(Force, center, Radius, 0.0f);
    }
    if (!*_destroyScheduled) {
        _destroyScheduled = true;
        Invoke(
            "Destroy", [this] { engine::Destroy(GetNode()); }, LifeTime);
    }
}
