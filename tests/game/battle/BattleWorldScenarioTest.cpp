#include "MatchReports.h"
#include "WeaponsFixture.h"

#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "game/battle/match/GameController.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/BuildingPart.h"
#include "game/battle/world/mapobjects/Tree.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"
#include "game/content/MapObjectTemplates.h"

#include <gtest/gtest.h>

namespace {

using Faction = DestroybleObject::Faction;
using Type = Weapon::WeaponType;

// Whole exchanges on the real physics: the map's templates, the battle's pools and catalogue shots.
class BattleWorldScenarioTest : public testsupport::WeaponsTest {
protected:
    BattleWorldScenarioTest() {
        Korvalde::Content::RegisterMapObjectTemplates(engine::Resources::Get());
        Ground();
    }
    ~BattleWorldScenarioTest() override { GameController::isGame = false; }

    template <class T>
    static T* Place(const char* path, const engine::Vector3& at) {
        engine::Node* node = engine::Resources::Get().Instantiate(path);
        node->SetPosition(at);
        auto* object = node->GetComponent<T>();
        object->Init();
        engine::Physics::SyncTransforms();
        return object;
    }
    // A shell of the catalogue's main gun, as the player's tank fires it.
    static void Shell(const engine::Vector3& from, const engine::Vector3& to) {
        const Weapon& gun = WeaponList::Items().at(Type::Maingun);
        BulletController::Launch(gun.BulletsType, from, to, gun.BaseDamage, Faction::Friend, gun.ExplosionRange,
                                 gun.ExplosionForce, gun.BaseSpeed, nullptr, Type::Maingun, false);
    }
    static size_t Reports(const DestroybleObject* object) { return testsupport::MatchReports::Reports(object); }

    testsupport::MatchReports match;
    // Runs the game until `done` holds, for at most `seconds` of game time.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        const float end = engine::Time::GameTime() + seconds;
        while (!done() && engine::Time::GameTime() < end)
            Frames(1);
        return done();
    }
};

TEST_F(BattleWorldScenarioTest, ATurretDestroysATankThatComesIntoItsReach) {
    auto* tower = Place<Building>("Prefab/Map/GunTower", {0.0f, 0.0f, 0.0f});
    tower->MyFaction = Faction::Enemy;
    tower->Init();
    auto* turret = tower->GetNode()->GetComponent<ShootingEnemy>();
    turret->MinDamage = turret->MaxDamage = 400.0f;
    // Parked outside the turret's reach first, facing it.
    auto drive = std::make_shared<engine::Vector2>(0.0f);
    TankController* tank = Spawn(1, {0.0f, 0.5f, 130.0f}, [drive] { return *drive; });
    tank->GetNode()->SetRotation(engine::Quat::Euler({0.0f, 180.0f, 0.0f}));
    WorldController::EnemyTargets = {tank};
    Rt().RunFor(1.5f);
    ASSERT_GT(glm::length(tank->center() - tower->center()), turret->AttackRadius);
    EXPECT_FALSE(turret->HasTarget());
    EXPECT_EQ(turret->ShotsFired(), 0);

    // Driven in on its own tracks and stopped just inside the reach: on flat ground the sight line meets the tank,
    // not the ground before it.
    *drive = engine::Vector2(0.0f, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return tank->position().z < turret->AttackRadius - 12.0f; }, 30.0f));
    *drive = engine::Vector2(0.0f);
    ASSERT_TRUE(RunUntil([&] { return turret->HasTarget(); }, 3.0f));
    EXPECT_GT(tank->position().z, 40.0f) << "stopped well short of the tower";

    ASSERT_TRUE(RunUntil([&] { return !tank->isActive(); }, 40.0f));
    EXPECT_GT(turret->ShotsFired(), 0);
    EXPECT_LT(glm::length(tank->center() - tower->center()), turret->AttackRadius + 10.0f);
    EXPECT_TRUE(tower->isActive());
}

// A tree stands on the ground at its foot; a shot anywhere on what shows of it, trunk or crown, hits it. Each shot
// in a battle of its own.
class TreeShotTest : public BattleWorldScenarioTest, public testing::WithParamInterface<float> {};

TEST_P(TreeShotTest, AShellKnocksDownATreeStandingOnTheGroundWhereItShows) {
    const float height = GetParam();  // of the shot above the tree's foot
    Tree* tree = Place<Tree>("Prefab/Map/Tree", {0.0f, 0.0f, 30.0f});
    Shell({0.0f, height, 0.0f}, {0.0f, height, 100.0f});
    ASSERT_TRUE(RunUntil([&] { return !tree->isActive(); }, 1.0f));
    ASSERT_NE(tree->rigidbody(), nullptr);
    Rt().RunFor(0.5f);
    // Pushed along the shot, away from the gun.
    EXPECT_GT(tree->rigidbody()->Velocity().z, 0.1f);
}

// On the trunk, in the crown.
INSTANTIATE_TEST_SUITE_P(TrunkAndCrown, TreeShotTest, testing::Values(2.0f, 4.5f));

TEST_F(BattleWorldScenarioTest, ShellsDestroyABuildingPartByPart) {
    auto* building = Place<Building>("Prefab/Map/Building", {0.0f, 0.0f, 60.0f});
    engine::Node* lowerNode = building->GetNode()->Find("Ground");
    engine::Node* upperNode = building->GetNode()->Find("Ground/Upper");
    ASSERT_NE(lowerNode, nullptr);
    ASSERT_NE(upperNode, nullptr);
    auto* lower = lowerNode->GetComponent<BuildingPart>();
    auto* upper = upperNode->GetComponent<BuildingPart>();

    // The upper storey first, high on its wall: the lower one stands.
    Shell({0.0f, 7.5f, 0.0f}, {0.0f, 7.5f, 100.0f});
    ASSERT_TRUE(RunUntil([&] { return !upper->isActive(); }, 1.0f));
    Rt().RunFor(0.2f);
    EXPECT_TRUE(upper->DestroyedObject->ActiveSelf());
    EXPECT_TRUE(lower->isActive());
    EXPECT_TRUE(building->isActive());
    EXPECT_EQ(Reports(building), 0u);

    Shell({0.0f, 1.5f, 0.0f}, {0.0f, 1.5f, 100.0f});
    ASSERT_TRUE(RunUntil([&] { return !lower->isActive(); }, 1.0f));
    EXPECT_FALSE(building->isActive());
    EXPECT_EQ(Reports(building), 1u);
}

}  // namespace
