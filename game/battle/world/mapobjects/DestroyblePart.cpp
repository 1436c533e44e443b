/*
 * Ties a hit zone to the object it stands for. Start finds the target unless one is already set
 * and gives it the zone's colliders; from then on hits and body queries are passed to it.
 */
#include "game/battle/world/mapobjects/DestroyblePart.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"

ENGINE_REGISTER_COMPONENT(DestroyblePart)

void DestroyblePart::Start() {
    if (!TargetObject) {
        for (engine::Node* node = GetNode()->Parent(); node; node = node->Parent()) {
            auto* target = node->GetComponent<DestroybleObject>();
            // A zone is itself a DestroybleObject, so nodes that carry one are passed over and the
            // search climbs on to the real owner.
            if (target && !node->GetComponent<DestroyblePart>()) {
                TargetObject = target;
                break;
            }
        }
        if (!TargetObject) {
            engine::Log::Error(GetNode()->Name() + ".DestroyblePart: Miss TargetObject");
            return;
        }
    }
    MyFaction = TargetObject->faction();
    // This has to follow the target's SetUp, which clears its collider list.
    for (engine::Collider* collider : GetNode()->GetComponents<engine::Collider>())
        TargetObject->AddCollider(collider);
}

engine::RigidBody* DestroyblePart::rigidbody() const {
    return TargetObject ? TargetObject->rigidbody() : DestroybleObject::rigidbody();
}

void DestroyblePart::Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction,
                         DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    if (TargetObject) TargetObject->Hit(damage, point, direction, sender, weaponType, sniperShot);
}
