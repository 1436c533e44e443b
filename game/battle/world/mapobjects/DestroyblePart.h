#pragma once

#include "game/battle/world/mapobjects/DestroybleObject.h"

// A hit zone that stands for another object: hits on it go to the target, and its colliders count as the target's.
class DestroyblePart : public DestroybleObject {
public:
    engine::Ref<DestroybleObject> TargetObject;

    // The target's side, which the match may set after the zone started.
    Faction faction() const override { return TargetObject ? TargetObject->faction() : MyFaction; }
    engine::RigidBody* rigidbody() const override;

    void Start() override;
    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
             Weapon::WeaponType weaponType, bool sniperShot) override;
};
