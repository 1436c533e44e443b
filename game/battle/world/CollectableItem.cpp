/*
 * Reuses one node for many pick-ups: Show sets the value and pose and switches the node on, Hide
 * switches it off.
 */
#include "game/battle/world/CollectableItem.h"

#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"

ENGINE_REGISTER_COMPONENT(CollectableItem)

void CollectableItem::Show(const engine::Vector3& position, float value, bool drop, const engine::Vector3& velocity) {
    Value = value;
    GetNode()->SetPositionAndRotation(position, engine::Quat::Identity());
    GetNode()->SetActive(true);
    // The velocity is ignored unless the item is dropped and has a rigid body.
    if (auto* body = GetNode()->GetComponent<engine::RigidBody>(); body && drop) body->SetVelocity(velocity);
}

void CollectableItem::Hide() {
    GetNode()->SetActive(false);
}
