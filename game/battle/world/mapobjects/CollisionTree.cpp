/*
 * Counts damage against MaxHealth and, once it is used up, shows the explosion at the hit point
 * and switches the node off. Init restores the health, pose and node.
 */
#include "game/battle/world/mapobjects/CollisionTree.h"

#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(CollisionTree)

void CollisionTree::Init() {
    _active = true;
    // Drops the body found in SetUp, so rigidbody() answers null as for a static object.
    _rigidbody = nullptr;
    _health = MaxHealth;
    DestroybleObject::Init();
}

void CollisionTree::Hit(float damage, const engine::Vector3& point, const engine::Vector3&, DestroybleObject* sender,
                        Weapon::WeaponType weaponType, bool) {
    if (!_active) return;
    _health -= damage;
    if (_health > 0.0f) return;
    ExplosionController::Show(ExplosionType, point, 0.0f, faction(), 0.0f, 0.0f, sender, weaponType);
    Hide();
    StopStopAnimations();
    _active = false;
}

void CollisionTree::Hide() {
    GetNode()->SetActive(false);
}
