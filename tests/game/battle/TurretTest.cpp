/*
 * Lets a GunTower's turret look for targets and fire in simulated time, then checks its burst
 * rhythm, its choice of target and its silence when the tower is off or dead. The target lists of
 * WorldController are global and the turret reads the one kept for its own side, so a test fills
 * that list itself. ShotTimes polls the turret's shot counter frame by frame to turn it into
 * launch times.
 */
#include "MapObjectFixture.h"

#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"
#include "game/content/MapObjectTemplates.h"

#include <vector>

namespace {

using testsupport::MapObjectTest;
using Faction = DestroybleObject::Faction;

class TurretTest : public MapObjectTest {
protected:
    TurretTest() { Korvalde::Content::RegisterMapObjectTemplates(engine::Resources::Get()); }

    Building* Tower(Faction side) {
        auto* tower = engine::Resources::Get().Instantiate("Prefab/Map/GunTower")->GetComponent<Building>();
        tower->MyFaction = side;
        tower->Init();
        return tower;
    }
    Building* Target(const engine::Vector3& at) {
        auto* target = Make<Building>("Target", nullptr, [&](Building& b) {
            b.MaxHealth = 1000.0f;
            b.GetNode()->SetPosition(at);
            b.GetNode()->AddComponent<engine::BoxCollider>(engine::Vector3(2.0f));
        });
        target->Init();
        return target;
    }
    static ShootingEnemy* Turret(Building* tower) { return tower->GetNode()->GetComponent<ShootingEnemy>(); }

    // Game times at which the turret launched, over `seconds`.
    std::vector<float> ShotTimes(ShootingEnemy* turret, float seconds) {
        // Counting starts from the shots already fired, so earlier ones are left out. Times are
        // exact to one frame, and two shots in the same frame get the same time. An empty result
        // means the turret stayed silent.
        std::vector<float> times;
        int32_t fired = turret->ShotsFired();
        const float end = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < end) {
            Frames(1);
            for (; fired < turret->ShotsFired(); ++fired)
                times.push_back(engine::Time::GameTime());
        }
        return times;
    }
};

TEST_F(TurretTest, BurstsOfThreeShotsLeave0_3SecondsApartWithTwoSecondsBetweenBursts) {
    Building* target = Target({0.0f, 6.5f, 40.0f});
    WorldController::EnemyTargets = {target};
    ShootingEnemy* turret = Turret(Tower(Faction::Enemy));
    // Seven seconds leave room for two bursts, at about 3.15, 3.45 and 3.75 and then 6.05, 6.35
    // and 6.65. The gap between bursts is 2.3 because the 0.3 spacing adds to the two-second
    // pause.
    const std::vector<float> times = ShotTimes(turret, 7.0f);
    ASSERT_GE(times.size(), 4u);
    EXPECT_EQ(turret->Target(), target);
    // Found within about a second, a burst starts, and its first shot is decided two seconds later.
    EXPECT_NEAR(times[0], 3.15f, 0.1f);
    EXPECT_NEAR(times[1] - times[0], 0.3f, 0.04f);
    EXPECT_NEAR(times[2] - times[1], 0.3f, 0.04f);
    EXPECT_NEAR(times[3] - times[2], 2.3f, 0.05f);
    const ShootingEnemy::TurretShot& shot = turret->LastShot();
    EXPECT_EQ(shot.faction, Faction::Enemy);
    EXPECT_GE(shot.damage, turret->MinDamage);
    EXPECT_LE(shot.damage, turret->MaxDamage);
}

TEST_F(TurretTest, ATurretFindsOnlyVisibleOpponentsOfItsSideWithinRange) {
    struct Case {
        Faction side;
        bool inPlayerList;
        engine::Vector3 at;
        bool wall;
        bool found;
    };
    // A list belongs to the side that shoots: an Enemy tower finds what is in EnemyTargets, while
    // a Friend tower needs PlayerTargets. The failing cases differ from the first in one thing: a
    // wall, a distance of 120 instead of 40, or a side that does not use that list.
    const Case cases[] = {
        {Faction::Enemy, false, {0, 6.5f, 40}, false, true},   {Faction::Enemy, false, {0, 6.5f, 40}, true, false},
        {Faction::Enemy, false, {0, 6.5f, 120}, false, false}, {Faction::None, false, {0, 6.5f, 40}, false, false},
        {Faction::Friend, true, {0, 6.5f, 40}, false, true},   {Faction::Friend, false, {0, 6.5f, 40}, false, false},
    };
    for (const Case& c : cases) {
        Building* target = Target(c.at);
        (c.inPlayerList ? WorldController::PlayerTargets : WorldController::EnemyTargets) = {target};
        engine::Node* wall = nullptr;
        if (c.wall) {
            wall = engine::Node::Create("Wall");
            wall->SetPosition({0.0f, 6.5f, 20.0f});
            wall->AddComponent<engine::BoxCollider>(engine::Vector3(10.0f, 10.0f, 1.0f));
        }
        Building* tower = Tower(c.side);
        Frames(1);
        EXPECT_EQ(Turret(tower)->GetTarget() == target, c.found) << static_cast<int>(c.side) << " " << c.at.z;
        engine::Destroy(tower->GetNode());
        engine::Destroy(target->GetNode());
        if (wall) engine::Destroy(wall);
        // The lists are global and still name the target just destroyed, so they are emptied
        // before another frame runs.
        WorldController::PlayerTargets.clear();
        WorldController::EnemyTargets.clear();
        Frames(1);
    }
}

TEST_F(TurretTest, ASwitchedOffOrDeadOwnerNeitherTurnsNorFires) {
    // The target stands off to the side, so a working turret would have to turn and the unchanged
    // rotation below means something.
    WorldController::EnemyTargets = {Target({20.0f, 6.5f, 40.0f})};
    Building* tower = Tower(Faction::Enemy);
    ShootingEnemy* turret = Turret(tower);
    tower->SetPowerOff(100.0f);
    const engine::Quaternion aim = turret->GunRotate.front()->Rotation();
    EXPECT_TRUE(ShotTimes(turret, 5.0f).empty());
    EXPECT_EQ(turret->GunRotate.front()->Rotation(), aim);
    tower->SetPowerOn();
    EXPECT_FALSE(ShotTimes(turret, 3.0f).empty());
    tower->Hit(1000.0f, tower->position(), engine::Vec3::Zero, nullptr, Weapon::WeaponType::Maingun, false);
    // Four seconds is longer than the 2.3 between bursts, so silence here cannot be a normal
    // pause.
    EXPECT_TRUE(ShotTimes(turret, 4.0f).empty());
}

}  // namespace
