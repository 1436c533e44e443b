/*
 * Puts a pick-up on the map and, when it is dropped, lets it fall under gravity. Show adds the
 * body and, if needed, a box collider; OnCollisionEnter removes both on the ground and otherwise
 * bounces the item; Hide takes it out of play. The body's presence is what marks an item as
 * falling.
 */
#include "game/battle/world/pools/CollectableItem.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/pools/CollectableItemsController.h"

ENGINE_REGISTER_COMPONENT(CollectableItem)

void CollectableItem::Show(const engine::Vector3& position, float value, bool drop, const engine::Vector3& velocity) {
    Value = value;
    GetNode()->SetPositionAndRotation(position, engine::Quat::Identity());
    GetNode()->SetActive(true);
    // An item still falling keeps its body, so a second one is not added.
    if (!drop || *_rigidbody) return;
    if (!*_boxCollider) *_boxCollider = GetNode()->AddComponent<engine::BoxCollider>();
    auto* body = GetNode()->AddComponent<engine::RigidBody>();
    body->SetUseGravity(true);
    body->SetConstraints(engine::RigidBodyConstraints::FreezeRotation);
    if (velocity != engine::Vec3::Zero) body->SetVelocity(velocity);
    *_rigidbody = body;
}

void CollectableItem::OnCollisionEnter(const engine::Collision& collision) {
    if (WorldController::IsGroundCollider(collision.collider)) {
        // Landed: it lies still where it came down and is collected through its trigger alone.
        if (*_rigidbody) engine::DestroyImmediate(_rigidbody->Get());
        if (*_boxCollider) engine::DestroyImmediate(_boxCollider->Get());
        *_rigidbody = nullptr;
        *_boxCollider = nullptr;
        return;
    }
    if (!*_rigidbody || collision.contacts.empty()) return;
    // The centre of the push lies 0.1 below the contact and up to 0.2 to the side, which varies
    // the direction of the bounce.
    const engine::Vector3 offset(engine::Random::Range(-0.2f, 0.2f), -0.1f, engine::Random::Range(-0.2f, 0.2f));
    (*_rigidbody)
        ->AddExplosionForce((*_rigidbody)->Mass() * BounceForce, collision.contacts.front().point + offset,
                            BounceRadius);
}

void CollectableItem::Hide() {
    // Deactivated first, because RefreshActiveItems keeps items that are still active.
    GetNode()->SetActive(false);
    CollectableItemsController::RefreshActiveItems();
}
