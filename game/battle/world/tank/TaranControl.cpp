/*
 * Joins the ram's body to the nearest map object above it and turns its collisions into damage
 * dealt in that object's name. Awake finds the owner and makes the joint; OnCollisionEnter ignores
 * collisions while there is no owner.
 */
#include "game/battle/world/tank/TaranControl.h"

#include "engine/core/Node.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/common/Constants.h"

ENGINE_REGISTER_COMPONENT(TaranControl)

void TaranControl::Awake() {
    for (engine::Node* node = GetNode()->Parent(); node && !_parent; node = node->Parent())
        _parent = node->GetComponent<MapActiveObject>();
    _rigidbody = GetNode()->GetComponent<engine::RigidBody>();
    if (!_rigidbody) return;
    // With no owner to be joined to, the body is made kinematic so that forces do not carry it
    // off.
    if (!_parent) {
        _rigidbody->SetIsKinematic(true);
        return;
    }
    auto* joint = GetNode()->GetComponent<engine::FixedJoint>();
    if (!joint) joint = GetNode()->AddComponent<engine::FixedJoint>();
    joint->SetConnectedBody(_parent->GetNode()->GetComponent<engine::RigidBody>());
}

void TaranControl::OnCollisionEnter(const engine::Collision& collision) {
    if (!_parent || WorldController::IsGroundCollider(collision.collider)) return;
    auto* other = collision.node ? collision.node->GetComponent<DestroybleObject>() : nullptr;
    // Friends are spared, and objects with a rigid body of their own take no damage here.
    if (!other || other->faction() == DestroybleObject::Faction::Friend || other->rigidbody()) return;
    const bool wasActive = other->isActive();
    const engine::Vector3 point = collision.contacts.empty() ? GetNode()->Position() : collision.contacts.front().point;
    // An impulse as large as RAM_DAMAGE_KOEF deals 2.5 damage, twice that deals 5.
    other->Hit(engine::Vec3::Magnitude(collision.impulse) / Constants::RAM_DAMAGE_KOEF * DamageFactor, point,
               -collision.impulse, _parent.Get(), Weapon::WeaponType::Ram, false);
    // Only the hit that finishes the object pushes the ram, against the reported impulse at 0.8 of
    // its size: 80 for an impulse of 100.
    if (wasActive && !other->isActive() && _rigidbody)
        _rigidbody->AddForce(collision.impulse * -0.8f, engine::ForceMode::Impulse);
}
