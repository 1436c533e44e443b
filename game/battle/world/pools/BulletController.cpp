/*
 * Fills one projectile pool per kind and hands out idle projectiles for launch. Load has to run
 * first: it builds the static map that Pool, Next, Hide and both Launch forms depend on, and until
 * then they do nothing or return none. Init then gives the pooled projectiles this controller,
 * which holds the level's ExplosionController. A shot goes from Launch to Next, which asks the
 * kind's pool for an inactive member, and on to that projectile's own Launch.
 */
#include "game/battle/world/pools/BulletController.h"

#include "engine/core/Log.h"
#include "game/battle/world/weapons/BulletBase.h"
#include "game/core/common/Utils.h"

#include <string>

ENGINE_REGISTER_COMPONENT(BulletController)

engine::Node* BulletController::Parent(BulletsType type) const {
    // A value outside the named kinds leaves the switch and gives null, which Load treats as a
    // kind without projectiles.
    switch (type) {
        case BulletsType::Bullet:
            return BulletsParent.Get();
        case BulletsType::BigBullet:
            return BigBulletsParent.Get();
        case BulletsType::Rocket:
            return RocketsParent.Get();
        case BulletsType::RailgunBullet:
            return RailgunBulletParent.Get();
        case BulletsType::MortarBullet:
            return MortarBulletParent.Get();
        case BulletsType::ExplosiveBullet:
            return ExplosiveBulletParent.Get();
        case BulletsType::Laser:
            return LaserParent.Get();
        case BulletsType::GraviBullet:
            return GraviBulletParent.Get();
        case BulletsType::AirstrikeDrotik:
            return AirstrikeDrotikParent.Get();
        case BulletsType::GaussBullet:
            return GaussBulletParent.Get();
    }
    return nullptr;
}

void BulletController::Load() {
    // Every kind is filled before any is collected, so the lists below take in the generated
    // objects too. The kind's number indexes PoolSizes: kind 0 asks for 50, kind 8 for 5.
    for (int32_t i = 0; i < KindCount; ++i)
        if (engine::Node* parent = Parent(static_cast<BulletsType>(i)))
            Utils::GenerateObjects(parent, PoolSizes[static_cast<size_t>(i)]);
    _items.emplace();
    for (int32_t i = 0; i < KindCount; ++i) {
        const auto type = static_cast<BulletsType>(i);
        engine::Node* parent = Parent(type);
        std::vector<engine::Ref<BulletBase>> members;
        if (parent)
            for (BulletBase* bullet : Utils::GetListOf<BulletBase>(parent, false))
                members.emplace_back(bullet);
        // An empty pool would hand out nothing on every shot; say so once here rather than on each launch.
        if (members.empty()) {
            engine::Log::Error("BulletController: no projectile template for kind " + std::to_string(i));
            // Skipping the kind keeps it out of the map, so Pool and Launch return none for it.
            continue;
        }
        _items->emplace(type, ListIteratorBehaivor<BulletBase>(std::move(members)));
    }
    Hide();
}

void BulletController::Init(::ExplosionController* explosionController) {
    ExplosionController = engine::Ref<::ExplosionController>(explosionController);
    // Before Load there is nothing to bind; only the reference above is kept.
    if (!_items) return;
    for (auto& [type, pool] : *_items)
        for (auto& bullet : pool.list)
            if (bullet) {
                bullet->Init(this);
                bullet->Hide();
            }
}

void BulletController::Hide() {
    if (!_items) return;
    for (auto& [type, pool] : *_items)
        for (auto& bullet : pool.list)
            if (bullet) bullet->Hide();
}

ListIteratorBehaivor<BulletBase>* BulletController::Pool(BulletsType type) {
    if (!_items) return nullptr;
    // Looked up with find because operator[] would add an empty pool for a missing kind.
    auto found = _items->find(type);
    return found == _items->end() ? nullptr : &found->second;
}

BulletBase* BulletController::Next(BulletsType type) {
    ListIteratorBehaivor<BulletBase>* pool = Pool(type);
    return pool ? pool->nextInactive().Get() : nullptr;
}

namespace {

// Both launch forms take a projectile the same way; only the aim differs.
template <class Target>
BulletBase* LaunchFrom(BulletBase* bullet, const engine::Vector3& start, Target target, float damage,
                       DestroybleObject::Faction senderFaction, float explosionRange, float explosionForce, float speed,
                       DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) {
    // A null bullet means that Next had nothing to give; it is returned as it came, so callers
    // must check the result.
    if (bullet)
        bullet->Launch(start, target, damage, senderFaction, explosionRange, explosionForce, speed, sender, weaponType,
                       sniperShot);
    return bullet;
}

}  // namespace

BulletBase* BulletController::Launch(BulletsType type, const engine::Vector3& start, const engine::Vector3& target,
                                     float damage, DestroybleObject::Faction senderFaction, float explosionRange,
                                     float explosionForce, float speed, DestroybleObject* sender,
                                     Weapon::WeaponType weaponType, bool sniperShot) {
    // The explicit template argument keeps the point a reference; deduction would take Target as a
    // value and copy it.
    return LaunchFrom<const engine::Vector3&>(Next(type), start, target, damage, senderFaction, explosionRange,
                                              explosionForce, speed, sender, weaponType, sniperShot);
}

BulletBase* BulletController::Launch(BulletsType type, const engine::Vector3& start, MapActiveObject* target,
                                     float damage, DestroybleObject::Faction senderFaction, float explosionRange,
                                     float explosionForce, float speed, DestroybleObject* sender,
                                     Weapon::WeaponType weaponType, bool sniperShot) {
    return LaunchFrom<MapActiveObject*>(Next(type), start, target, damage, senderFaction, explosionRange,
                                        explosionForce, speed, sender, weaponType, sniperShot);
}

void BulletController::OnDestroy() {
    // The map is static and would outlive this component; after the reset Loaded is false and
    // Launch returns none until Load runs again.
    _items.reset();
}
