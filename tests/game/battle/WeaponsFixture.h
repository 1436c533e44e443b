/*
 * Sets up a battle scene for weapon tests: loaded bullet and explosion pools, plus box-shaped
 * targets that log the hits they take. The constructor clears shared static state, registers the
 * prefab templates, then loads the explosion pool before the bullet pool, which is handed the
 * former through Init. A test places a target, lets weapons act on it, and reads its recorded hits
 * or remaining health. The destructor clears the same statics again.
 */
#pragma once

#include "TankFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/battle/world/pools/Explosion.h"
#include "game/battle/world/pools/ExplosionController.h"
#include "game/battle/world/weapons/BulletBase.h"
#include "game/battle/world/weapons/WeaponList.h"
#include "game/content/BattlePoolTemplates.h"

#include <string>
#include <vector>

namespace testsupport {

// A map object that records every hit it takes.
class HitRecorder : public MapActiveObject {
public:
    struct Taken {
        float damage;
        engine::Vector3 point;
        DestroybleObject* sender;
        Weapon::WeaponType weaponType;
        bool sniperShot;
    };
    std::vector<Taken> hits;

    // Logs the hit before passing it to the base class, so the record is there whatever the base
    // then does with health or death. The direction is forwarded but not stored.
    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
             Weapon::WeaponType weaponType, bool sniperShot) override {
        hits.push_back({damage, point, sender, weaponType, sniperShot});
        MapActiveObject::Hit(damage, point, direction, sender, weaponType, sniperShot);
    }
    float healthPoints() const { return _health; }
};

// The battle's pools loaded and bound, over the tank ground.
class WeaponsTest : public TankTest {
protected:
    WeaponsTest() {
        ResetPools();
        // Comes before both Instantiate calls, whose results are used without a null check.
        Korvalde::Content::RegisterBattlePoolTemplates(engine::Resources::Get());
        explosions = engine::Resources::Get()
                         .Instantiate("Prefab/Game/ExplosionController")
                         ->GetComponent<ExplosionController>();
        explosions->Load();
        bullets =
            engine::Resources::Get().Instantiate("Prefab/Game/BulletController")->GetComponent<BulletController>();
        bullets->Load();
        bullets->Init(explosions);
    }
    ~WeaponsTest() override { ResetPools(); }

    // Runs before setup and again at teardown, because the WorldController lists and the pool
    // singletons are static and outlive a fixture.
    static void ResetPools() {
        WeaponList::ResetForTests();
        BulletController::ResetForTests();
        ExplosionController::ResetForTests();
        WorldController::TreeList.clear();
        WorldController::BuildingsList.clear();
        WorldController::BuildingsPartsList.clear();
        WorldController::VehiclesList.clear();
        WorldController::TankDuelistMapActiveList.clear();
        WorldController::PlayerMachine = nullptr;
    }

    // A live target: a box of `size` at `position`, with a body when `mass` is positive.
    HitRecorder* Target(const engine::Vector3& position, DestroybleObject::Faction faction, float health = 100.0f,
                        const engine::Vector3& size = {2.0f, 2.0f, 2.0f}, float mass = 0.0f) {
        engine::Node* node = engine::Node::Create("Target");
        node->SetPosition(position);
        node->AddComponent<engine::BoxCollider>(size);
        if (mass > 0.0f) node->AddComponent<engine::RigidBody>()->SetMass(mass);
        auto* target = node->AddComponent<HitRecorder>();
        // Faction and maximum health are set before Init so that it can work from them.
        target->MyFaction = faction;
        target->MaxHealth = health;
        target->Init();
        // Brings the physics side up to date with the position set above, so a test can hit the
        // box without stepping first.
        engine::Physics::SyncTransforms();
        return target;
    }

    BulletController* bullets = nullptr;
    ExplosionController* explosions = nullptr;
};

}  // namespace testsupport
