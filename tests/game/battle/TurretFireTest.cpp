#include "WeaponsFixture.h"

#include "engine/data/Resources.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"
#include "game/content/MapObjectTemplates.h"

#include <gtest/gtest.h>

namespace {

using Faction = DestroybleObject::Faction;
using testsupport::HitRecorder;

class TurretFireTest : public testsupport::WeaponsTest {
protected:
    TurretFireTest() { Korvalde::Content::RegisterMapObjectTemplates(engine::Resources::Get()); }
    ~TurretFireTest() override {
        WorldController::EnemyTargets.clear();
        WorldController::PlayerTargets.clear();
    }

    Building* Tower(Faction side) {
        auto* tower = engine::Resources::Get().Instantiate("Prefab/Map/GunTower")->GetComponent<Building>();
        tower->MyFaction = side;
        tower->Init();
        return tower;
    }
};

// The turret's shots must leave as real projectiles of its catalogue kind and hurt what they reach, carrying the
// turret's side, its damage range and the tower as the sender.
TEST_F(TurretFireTest, ATurretsBurstReachesItsTargetThroughTheProjectilePools) {
    HitRecorder* target = Target({0.0f, 6.5f, 40.0f}, Faction::Friend, 1000.0f);
    WorldController::EnemyTargets = {target};
    Building* tower = Tower(Faction::Enemy);
    ShootingEnemy* turret = tower->GetNode()->GetComponent<ShootingEnemy>();
    Rt().RunFor(5.0f);
    ASSERT_GE(turret->ShotsFired(), 3);
    ASSERT_FALSE(target->hits.empty());
    for (const HitRecorder::Taken& hit : target->hits) {
        EXPECT_GE(hit.damage, turret->MinDamage);
        EXPECT_LE(hit.damage, turret->MaxDamage);
        EXPECT_EQ(hit.sender, tower);
        EXPECT_EQ(hit.weaponType, Weapon::WeaponType::None);
        EXPECT_FALSE(hit.sniperShot);
    }
    EXPECT_LT(target->healthPoints(), 1000.0f);
}

// A shot of the turret's own side is launched but hurts no ally.
TEST_F(TurretFireTest, ATurretNeverHurtsItsOwnSide) {
    HitRecorder* ally = Target({0.0f, 6.5f, 40.0f}, Faction::Enemy, 1000.0f);
    WorldController::EnemyTargets = {ally};
    ShootingEnemy* turret = Tower(Faction::Enemy)->GetNode()->GetComponent<ShootingEnemy>();
    Rt().RunFor(5.0f);
    ASSERT_GE(turret->ShotsFired(), 3);
    EXPECT_TRUE(ally->hits.empty());
}

}  // namespace
