/*
 * Keeps a pool of explosions per kind and works out what a blast does to its surroundings. Load
 * fills the pools and registers this instance; before that Show finds no pool and does nothing.
 * Show passes its parameters to an inactive member of the kind, and with a positive force
 * Explosion::Show calls back into MakeExplosion. That goes through the world's object lists and
 * the player's machine, and MakeExplosionSingle pushes and damages an object within range.
 */
#include "game/battle/world/pools/ExplosionController.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/pools/Explosion.h"
#include "game/battle/world/weapons/PhysicalExplosion.h"
#include "game/core/common/Utils.h"

#include <glm/glm.hpp>

#include <string>

ENGINE_REGISTER_COMPONENT(ExplosionController)

namespace {

using Kind = ExplosionController::ExplosionType;

// The order in which the pools are filled.
constexpr Kind FillOrder[] = {Kind::Bullet,         Kind::BigBullet,    Kind::Normal,   Kind::Big,
                              Kind::Railgun,        Kind::Tree,         Kind::TreeLeaf, Kind::GraviExplosion,
                              Kind::AirstrikeSmoke, Kind::RadarImpulse, Kind::Building, Kind::SmallBuilding,
                              Kind::Vechicle};

// The blast destroys its own object, which would eat a pool member on its first showing.
void StripPhysicalExplosions(engine::Node* parent, int32_t kind) {
    const auto found = parent->GetComponentsInChildren<PhysicalExplosion>(true);
    if (found.empty()) return;
    engine::Log::Error("ExplosionController: a PhysicalExplosion on a pooled explosion of kind " +
                       std::to_string(kind) + " is taken off");
    // Only the PhysicalExplosion component goes; the node and its Explosion stay in the pool.
    for (PhysicalExplosion* blast : found) {
        blast->SetEnabled(false);
        engine::Destroy(blast);
    }
}

}  // namespace

engine::Node* ExplosionController::Parent(ExplosionType type) const {
    switch (type) {
        case Kind::Bullet:
            return BulletExplParent.Get();
        case Kind::BigBullet:
            return BigBulletExplParent.Get();
        case Kind::Normal:
            return NormalExplParent.Get();
        case Kind::Big:
            return BigExplParent.Get();
        case Kind::Tree:
            return TreeExplParent.Get();
        case Kind::TreeLeaf:
            return TreeLeafExplParent.Get();
        case Kind::Railgun:
            return RailgunExplParent.Get();
        // None is a real choice of no effect, as in Tree's default ExplosionType, and so has no
        // parent.
        case Kind::None:
            return nullptr;
        case Kind::GraviExplosion:
            return GraviExplParent.Get();
        case Kind::AirstrikeSmoke:
            return AirstrikeSmokeParent.Get();
        case Kind::RadarImpulse:
            return RadarImpulsesParent.Get();
        case Kind::Building:
            return BuildingExplParent.Get();
        case Kind::SmallBuilding:
            return SmallBuildingExplParent.Get();
        case Kind::Vechicle:
            return VechicleExplParent.Get();
    }
    return nullptr;
}

void ExplosionController::Load() {
    // FillOrder leaves out None, and the kind's number picks its size from PoolSizes. Filling
    // comes before the loop below, so that stripping and collecting cover the generated copies as
    // well.
    for (Kind type : FillOrder)
        if (engine::Node* parent = Parent(type)) Utils::GenerateObjects(parent, PoolSizes[static_cast<size_t>(type)]);
    _instance = engine::Ref<ExplosionController>(this);
    _items.emplace();
    for (int32_t i = 0; i < KindCount; ++i) {
        const auto type = static_cast<Kind>(i);
        // None is meant to have no pool, so it must not reach the error for a missing template.
        if (type == Kind::None) continue;
        std::vector<engine::Ref<Explosion>> members;
        if (engine::Node* parent = Parent(type)) {
            StripPhysicalExplosions(parent, i);
            for (Explosion* explosion : Utils::GetListOf<Explosion>(parent, false))
                members.emplace_back(explosion);
        }
        if (members.empty()) {
            engine::Log::Error("ExplosionController: no explosion template for kind " + std::to_string(i));
            continue;
        }
        _items->emplace(type, ListIteratorBehaivor<Explosion>(std::move(members)));
    }
    Hide();
}

void ExplosionController::Hide() {
    if (!_items) return;
    for (auto& [type, pool] : *_items)
        for (auto& explosion : pool.list)
            if (explosion) explosion->Hide();
}

ListIteratorBehaivor<Explosion>* ExplosionController::Pool(ExplosionType type) {
    // Both the map and a registered controller are needed; Load sets the two and OnDestroy clears
    // them.
    if (!_items || !_instance) return nullptr;
    auto found = _items->find(type);
    return found == _items->end() ? nullptr : &found->second;
}

Explosion* ExplosionController::Next(ExplosionType type) {
    if (type == Kind::None) return nullptr;
    ListIteratorBehaivor<Explosion>* pool = Pool(type);
    return pool ? pool->nextInactive().Get() : nullptr;
}

void ExplosionController::Show(ExplosionType type, const engine::Vector3& position, float damage,
                               DestroybleObject::Faction faction, float explosionRange, float explosionForce,
                               DestroybleObject* sender, Weapon::WeaponType weaponType) {
    // A kind without a pool is passed over silently, since Load has logged it already.
    if (Explosion* explosion = Next(type))
        explosion->Show(position, damage, faction, explosionRange, explosionForce, sender, weaponType);
}

void ExplosionController::Show(ExplosionType type, engine::Node* target, float damage,
                               DestroybleObject::Faction faction, float explosionRange, float explosionForce,
                               bool follow, DestroybleObject* sender, Weapon::WeaponType weaponType) {
    if (Explosion* explosion = Next(type))
        explosion->Show(target, damage, faction, explosionRange, explosionForce, follow, sender, weaponType);
}

void ExplosionController::MakeExplosion(const engine::Vector3& position, float explosionRange, float explosionForce,
                                        float damage, DestroybleObject::Faction faction, DestroybleObject* sender,
                                        Weapon::WeaponType weaponType) {
    // A zero range could reach nothing, since no distance is below 0, so the lists are not walked.
    if (explosionRange == 0.0f) return;
    // Set before the objects are visited: MakeExplosionSingle is given no range and reads it from
    // this shared member.
    ExplosionRange = explosionRange;
    MakeExplosionOnListDestroyble(WorldController::TreeList, position, explosionForce, damage, faction, sender,
                                  weaponType);
    MakeExplosionOnListMapActive(WorldController::BuildingsPartsList, position, explosionForce, damage, faction, sender,
                                 weaponType);
    MakeExplosionOnListMapActive(WorldController::VehiclesList, position, explosionForce, damage, faction, sender,
                                 weaponType);
    MakeExplosionOnListMapActive(WorldController::TankDuelistMapActiveList, position, explosionForce, damage, faction,
                                 sender, weaponType);
    // The player's machine is handled on its own, with the distance taken from center(), which may
    // be the middle of a collider or renderer rather than the node's position.
    if (MapActiveObject* player = WorldController::PlayerMachine.Get())
        MakeExplosionSingle(player, player->center(), position, explosionForce, damage, faction, sender, weaponType);
}

void ExplosionController::MakeExplosionSingle(DestroybleObject* object, const engine::Vector3& measured,
                                              const engine::Vector3& position, float explosionForce, float damage,
                                              DestroybleObject::Faction faction, DestroybleObject* sender,
                                              Weapon::WeaponType weaponType) {
    const float d = glm::length(position - measured);
    // A distance equal to the range is already outside, and a NaN distance is turned away too.
    // What passes has d / ExplosionRange below 1, so the damage factor below stays above 0 and at
    // most 1.
    if (!(d < ExplosionRange)) return;
    // The push comes before the damage and faction checks, so it also moves objects of the blast's
    // own side.
    if (engine::RigidBody* body = object->rigidbody())
        body->AddExplosionForce(explosionForce, position, ExplosionRange, 0.0f);
    if (damage <= 0.0f) return;
    using F = DestroybleObject::Faction;
    // Same-side pairs are spared for Friend and Enemy alone; any other pairing goes on to Hit.
    if ((object->faction() == F::Friend && faction == F::Friend) ||
        (object->faction() == F::Enemy && faction == F::Enemy))
        return;
    // Damage falls off in a straight line: 100 damage, range 10 and distance 4 give 60. The
    // direction points away from the blast and has zero length when the blast is centred on the
    // measured point, a case Tree::Hit allows for.
    object->Hit(damage * (1.0f - d / ExplosionRange), object->GetNode()->Position(), measured - position, sender,
                weaponType, false);
}

void ExplosionController::OnDestroy() {
    // An instance that is not the registered one must leave the shared pools alone when it goes.
    if (_instance.Get() == this) {
        _instance = nullptr;
        _items.reset();
    }
}
