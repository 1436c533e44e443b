/*
 * Fires the weapons of a spawned tank and checks what comes out: which shots the reload allows,
 * their damage, pattern, sender and kind, and the special actions. The tank's mounts are a plain
 * list that Init turns into CurrentWeapons, a table by place with the remaining delay of each
 * weapon, so a test that edits the mounts must call Init again before firing. Shots are found as
 * active entries of the shared projectile pools, which tests with several cases hide first. Many
 * checks set CurrentDelay directly instead of waiting for a reload.
 */
#include "WeaponsFixture.h"

#include "engine/core/Random.h"
#include "game/battle/match/WorldMissionController.h"
#include "game/battle/world/tank/TankParamsManager.h"
#include "game/battle/world/weapons/RadarImpulse.h"
#include "game/battle/world/weapons/WeaponController.h"
#include "game/battle/world/weapons/WeaponList.h"
#include "game/battle/world/weapons/WeaponObject.h"

#include <map>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Faction = DestroybleObject::Faction;
using Place = Weapon::WeaponPlace;
using Type = Weapon::WeaponType;
using testsupport::HitRecorder;

class WeaponControllerTest : public testsupport::WeaponsTest {
protected:
    WeaponControllerTest() {
        tank = Spawn(1, {0, 1, 0});
        weapons = tank->weaponController.Get();
    }

    // Takes the tank's action mount off, for the cases of a tank that carries none.
    void DropAction() {
        // Empty entries in the list are kept. Init then rebuilds CurrentWeapons, so the Action
        // place disappears from it too. A place can hold one mount, so a test that adds its own
        // action weapon calls this first.
        std::erase_if(weapons->weapons, [](const engine::Ref<WeaponObject>& mount) {
            return mount && WeaponList::WeaponPlace(mount->Weapon) == Place::Action;
        });
        weapons->Init(tank->TargettingTransform.Get(), nullptr);
    }

    // Remounts the tank's machine gun with `type` (the catalogue's bonuses left out).
    void Remount(Type machineGun) {
        // A mount of the Machinegun place is changed whatever weapon it carried. Init rebuilds the
        // table, so references into CurrentWeapons have to be taken after this call.
        for (auto& mount : weapons->weapons)
            if (mount->Weapon == Type::Machingun || WeaponList::WeaponPlace(mount->Weapon) == Place::Machinegun)
                mount->Weapon = machineGun;
        weapons->Init(tank->TargettingTransform.Get(), nullptr);
    }

    // The projectiles of a pool that are in flight.
    static std::vector<BulletBase*> InFlight(BulletController::BulletsType kind) {
        std::vector<BulletBase*> out;
        for (auto& bullet : BulletController::Pool(kind)->list)
            if (bullet->GetNode()->ActiveSelf()) out.push_back(bullet.Get());
        return out;
    }

    float Bonus(TankStat::StatType stat) const { return tank->ParamsManager()->GetBonus(stat); }

    TankController* tank = nullptr;
    WeaponController* weapons = nullptr;
};

TEST_F(WeaponControllerTest, TheGateFiresOnlyAReadyPlaceOfALiveMachine) {
    const auto kind = WeaponList::Items().at(Type::Maingun).BulletsType;
    struct Case {
        float delay;
        bool active;
        bool fires;
    } cases[] = {{0.0f, true, true}, {-0.5f, true, true}, {0.01f, true, false}, {0.0f, false, false}};
    // Ready means a delay of zero or below: 0 and -0.5 fire, 0.01 does not. The hidden tank comes
    // last because Hide is not undone between cases.
    for (const Case& c : cases) {
        BulletController::Hide();
        (*weapons->CurrentWeapons)->at(Place::SpecialGun).CurrentDelay = c.delay;
        if (!c.active) tank->Hide();
        EXPECT_EQ(weapons->ShotSpecial(1.0f), c.fires) << c.delay;
        EXPECT_EQ(InFlight(kind).size(), c.fires ? 1u : 0u) << c.delay;
    }
    WeaponController bare;
    EXPECT_EQ(bare.ShotDelay(Place::Machinegun), 1.0f);
}

TEST_F(WeaponControllerTest, SpecialDamageTakesTheBonusesAndTheSniperFactorTheMachineGunNever) {
    const Weapon& gun = WeaponList::Items().at(Type::Maingun);
    const Weapon& mg = WeaponList::Items().at(Type::Machingun);
    const float bonus = Bonus(TankStat::StatType::Damage);
    struct Case {
        bool sniper;
        float bonusDamage;
    } cases[] = {{false, 1.0f}, {true, 1.0f}, {false, 0.5f}, {true, 2.0f}};
    // The factors multiply: a sniper shot with a bonus of 2 does 2 * 2.5 = 5 times the base damage
    // with the tank's bonus, while the machine gun in the same case does 2 times and is not marked
    // as a sniper shot.
    for (const Case& c : cases) {
        BulletController::Hide();
        for (auto& [place, info] : **weapons->CurrentWeapons)
            info.CurrentDelay = 0.0f;
        weapons->SetSniperState(c.sniper);
        ASSERT_TRUE(weapons->ShotSpecial(c.bonusDamage));
        weapons->ShotMachinegun(c.bonusDamage);
        auto special = InFlight(gun.BulletsType);
        auto machine = InFlight(mg.BulletsType);
        ASSERT_EQ(special.size(), 1u);
        EXPECT_FLOAT_EQ(special[0]->damage(), gun.BaseDamage * bonus * c.bonusDamage * (c.sniper ? 2.5f : 1.0f));
        EXPECT_EQ(special[0]->sniperShot(), c.sniper);
        ASSERT_EQ(machine.size(), 1u);
        EXPECT_FLOAT_EQ(machine[0]->damage(), mg.BaseDamage * bonus * c.bonusDamage);
        EXPECT_FALSE(machine[0]->sniperShot());
        // No frame has run since the shot, so the delay is still the full reload. The ShootSpeed
        // bonus multiplies the reload time, so a smaller value means faster fire.
        EXPECT_FLOAT_EQ((*weapons->CurrentWeapons)->at(Place::SpecialGun).CurrentDelay,
                        gun.ReloadSpeed * Bonus(TankStat::StatType::ShootSpeed));
    }
}

TEST_F(WeaponControllerTest, TheReloadRunsDownPastZeroAndShotDelayFollows) {
    DropAction();
    ASSERT_TRUE(weapons->ShotSpecial(1.0f));
    const float full = (*weapons->CurrentWeapons)->at(Place::SpecialGun).CurrentDelay;
    // ShotDelay is the share of the reload that remains, 1 right after a shot. Nothing holds it at
    // zero, so half a second past the full time it is negative, and a caller cannot count on a
    // value between 0 and 1.
    EXPECT_NEAR(weapons->ShotDelay(Place::SpecialGun), 1.0f, 1e-5f);
    Rt().RunFor(full + 0.5f);
    EXPECT_LT((*weapons->CurrentWeapons)->at(Place::SpecialGun).CurrentDelay, 0.0f);
    EXPECT_LT(weapons->ShotDelay(Place::SpecialGun), 0.0f);
    EXPECT_EQ(weapons->ShotDelay(Place::Action), 1.0f);
}

TEST_F(WeaponControllerTest, TheShotgunLaysNinePelletsByTheScriptedRandom) {
    Remount(Type::Shotgun);
    const Weapon& w = WeaponList::Items().at(Type::Shotgun);
    const engine::Node* fire = weapons->Mount(Place::Machinegun)->FirePoint.Get();
    const engine::Vector3 R = fire->Right(), U = fire->Up(), F = fire->Forward(), O = fire->Position();
    // A known seed lets the loop below repeat the draws. No frame runs between the shot and the
    // comparison, so the pellets are still where they started.
    engine::Random::InitState(1234);
    weapons->ShotMachinegun(1.0f);
    auto pellets = InFlight(w.BulletsType);
    ASSERT_EQ(pellets.size(), 9u);

    // The same draws again, in the pattern's order, give each pellet's start and aim.
    engine::Random::InitState(1234);
    const float step = w.BaseSpeed * engine::Time::FixedDeltaTime() * 1.3f;
    // Column and row in a 3 by 3 grid, middle row first, in the order in which the draws are made.
    // Another order would pair pellets with the wrong random numbers.
    const int cells[9][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {1, 1}, {-1, 1}, {0, -1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 9; ++i) {
        const float x = static_cast<float>(cells[i][0]), y = static_cast<float>(cells[i][1]);
        float h, v, p;
        if (x == 0 && y == 0) {
            h = engine::Random::Range(-1.0f, 1.0f);
            v = engine::Random::Range(-1.0f, 1.0f);
            p = 0;
        } else if (x == 0) {
            // The sideways draw comes first and sets the least height: with a = -0.4 and y = 1, v
            // lies between 0.4 and 1. An edge pellet therefore leans outward at least as far as
            // sideways.
            const float a = engine::Random::Range(-1.0f, 1.0f);
            h = a;
            v = y * engine::Random::Range(std::fabs(a), 1.0f);
            p = step;
            EXPECT_GE(std::fabs(v), std::fabs(h));
        } else if (y == 0) {
            const float a = engine::Random::Range(-1.0f, 1.0f);
            v = a;
            h = x * engine::Random::Range(std::fabs(a), 1.0f);
            p = step;
            EXPECT_GE(std::fabs(h), std::fabs(v));
        } else {
            // Corner pellets draw each axis separately, in the half that points away from the
            // centre: at (1, -1) h lies between 0 and 1 and v between -1 and 0.
            h = x > 0 ? engine::Random::Range(0.0f, 1.0f) : engine::Random::Range(-1.0f, 0.0f);
            v = y > 0 ? engine::Random::Range(0.0f, 1.0f) : engine::Random::Range(-1.0f, 0.0f);
            p = 2 * step;
        }
        // Rows are lifted by one cell, so the bottom row starts level with the muzzle and the top
        // row 0.4 above it. Edge pellets start one step ahead and corner pellets two, and the aim
        // strays at most 0.03 per axis from straight forward.
        const engine::Vector3 start = O + 0.2f * (x * R + (y + 1) * U) + p * F;
        const engine::Vector3 aim = start + 100.0f * (F + 0.03f * (h * R + v * U));
        const engine::Vector3 dir = glm::normalize(aim - start);
        bool found = false;
        // The pool's order need not follow the draws, so each expected pellet is looked for among
        // all nine by its start and direction.
        for (BulletBase* pellet : pellets)
            if (glm::length(pellet->GetNode()->Position() - start) < 1e-3f &&
                glm::length(glm::normalize(pellet->velocity()) - dir) < 1e-4f)
                found = true;
        EXPECT_TRUE(found) << "pellet " << i;
    }
}

TEST_F(WeaponControllerTest, AnAirStrikeWaitsForTheGunAndRestartsItsReload) {
    DropAction();
    Remount(Type::Machingun);
    // The main gun's mount becomes the strike, which belongs to the Action place; the tank's own
    // action mount was dropped so that the two do not collide there.
    for (auto& mount : weapons->weapons)
        if (mount->Weapon == Type::Maingun) mount->Weapon = Type::AirStrike;
    weapons->Init(tank->TargettingTransform.Get(), nullptr);
    const Weapon& strike = WeaponList::Items().at(Type::AirStrike);
    auto& places = **weapons->CurrentWeapons;
    ASSERT_TRUE(places.contains(Place::Action));

    // The machine gun still has 0.2 to go, so the strike is refused and its own delay stays at 0.
    // Once the gun is ready, one call launches the strike and restarts both reloads.
    places.at(Place::Machinegun).CurrentDelay = 0.2f;
    weapons->SpecialAction();
    EXPECT_TRUE(InFlight(strike.BulletsType).empty());
    EXPECT_EQ(places.at(Place::Action).CurrentDelay, 0.0f);

    places.at(Place::Machinegun).CurrentDelay = 0.0f;
    weapons->SpecialAction();
    EXPECT_EQ(InFlight(strike.BulletsType).size(), 1u);
    EXPECT_EQ(places.at(Place::Action).CurrentDelay, strike.ReloadSpeed);
    EXPECT_EQ(places.at(Place::Machinegun).CurrentDelay, WeaponList::Items().at(Type::Machingun).ReloadSpeed);
}

TEST_F(WeaponControllerTest, ARadarPulseMarksEachActiveMissionTargetInItsGroupsColour) {
    HitRecorder* enemy = Target({0, 50, 40}, Faction::Enemy);
    HitRecorder* ally = Target({10, 50, 40}, Faction::Friend);
    HitRecorder* gone = Target({20, 50, 40}, Faction::Enemy);
    HitRecorder* secondary = Target({30, 50, 40}, Faction::Enemy);
    gone->Hide();
    engine::Node* world = engine::Node::Create("World");
    world->SetActive(false);
    auto* worldController = world->AddComponent<WorldController>();
    auto* missions = world->AddComponent<WorldMissionController>();
    missions->Targets.resize(1);
    missions->Targets[0].Target = {enemy, ally, gone};
    missions->SecondaryTargets.resize(1);
    missions->SecondaryTargets[0].Target = {secondary};
    engine::Node* gameNode = engine::Node::Create("GameController");
    gameNode->SetActive(false);
    auto* game = gameNode->AddComponent<GameController>();
    game->SetEnabled(false);
    gameNode->SetActive(true);
    game->Init(worldController);

    for (auto& mount : weapons->weapons)
        if (WeaponList::WeaponPlace(mount->Weapon) == Place::Action) mount->Weapon = Type::RadarImpulse;
    weapons->Init(tank->TargettingTransform.Get(), nullptr);
    weapons->SpecialAction();

    // The targets stand at x = 0, 10, 20 and 30, so the rounded x tells which one a pulse marks.
    std::map<float, engine::Color> shown;  // by the pulse's x
    for (auto& e : ExplosionController::Pool(ExplosionController::ExplosionType::RadarImpulse)->list)
        if (auto* pulse = dynamic_cast<RadarImpulse*>(e.Get()); pulse && pulse->isActive())
            shown[std::round(pulse->GetNode()->Position().x)] = pulse->MeshRenderer->Material()->GetColorValue();
    ASSERT_EQ(shown.size(), 3u) << "the three active targets, the hidden one left out";
    const auto* look = dynamic_cast<RadarImpulse*>(
        ExplosionController::Pool(ExplosionController::ExplosionType::RadarImpulse)->list[0].Get());
    EXPECT_EQ(shown.at(0.0f), look->TargetColor);
    EXPECT_EQ(shown.at(10.0f), look->FriendlyTargetColor);
    EXPECT_EQ(shown.at(30.0f), look->SecondaryTargetColor);
    EXPECT_NE(look->TargetColor, look->DefaultColor);

    // For the radar, BaseDamage serves as the time in seconds that a pulse stays, on top of the
    // time it takes to grow.
    Rt().RunFor(WeaponList::Items().at(Type::RadarImpulse).BaseDamage + RadarImpulse::GrowTime + 0.2f);
    for (auto& e : ExplosionController::Pool(ExplosionController::ExplosionType::RadarImpulse)->list)
        EXPECT_FALSE(dynamic_cast<RadarImpulse*>(e.Get())->isActive()) << "gone after the weapon's duration";
    GameController::instance = nullptr;
}

TEST_F(WeaponControllerTest, EmsReachesTheOtherSideWithinRange) {
    struct Case {
        Faction shooter, target;
        float distance;
        bool off;
    } cases[] = {
        {Faction::Friend, Faction::Enemy, 10.0f, true},  {Faction::Friend, Faction::Friend, 10.0f, false},
        {Faction::Enemy, Faction::Enemy, 10.0f, false},  {Faction::None, Faction::Friend, 40.0f, true},
        {Faction::None, Faction::Friend, 40.01f, false}, {Faction::Friend, Faction::None, 0.0f, true},
    };
    for (const Case& c : cases) {
        HitRecorder* target = Target({c.distance, 50, 0}, c.target);
        // The pulse starts exactly the case's distance from the target's centre. The range
        // includes its limit: 40 is reached, 40.01 is not. None counts as a different side from
        // Friend, both as shooter and as target.
        EXPECT_EQ(WeaponController::SingleCheckPowerOff(target, target->center() - engine::Vector3(c.distance, 0, 0),
                                                        40.0f, 4.0f, c.shooter),
                  c.off)
            << c.distance;
        // The pulse must switch the object off, not only report that it reached it.
        EXPECT_EQ(target->PowerOff(), c.off) << c.distance;
    }
}

TEST_F(WeaponControllerTest, ASecondMountForAPlaceLeavesNoHalfBuiltController) {
    // Giving each mount the same weapon makes two of them claim one place. Init then logs it and
    // leaves CurrentWeapons empty, and a shot simply returns false.
    for (auto& mount : weapons->weapons)
        mount->Weapon = Type::Maingun;
    weapons->Init(tank->TargettingTransform.Get(), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("a second mount for place 1"));
    EXPECT_FALSE(*weapons->CurrentWeapons);
    EXPECT_FALSE(weapons->ShotSpecial(1.0f));
}

using WeaponListTest = testsupport::WeaponsTest;

TEST_F(WeaponListTest, TheCatalogueRejectsAZeroReloadAndStopsAtASecondRecordOfAKind) {
    WeaponList::ResetForTests();
    // The zero reload drops that record but reading goes on, so type 4 is kept. The second record
    // of type 0 ends the reading: the 0.2 of the first one stays and type 5 is not loaded.
    WriteAsset("WeaponList", R"({"items":[{"Type":0,"ReloadSpeed":0.2},{"Type":1,"ReloadSpeed":0},
        {"Type":4,"ReloadSpeed":1},{"Type":0,"ReloadSpeed":3},{"Type":5,"ReloadSpeed":1}]})");
    WeaponList::Init();
    EXPECT_EQ(WeaponList::Items().size(), 2u);
    EXPECT_TRUE(WeaponList::Items().contains(Weapon::WeaponType::Rocket));
    EXPECT_FALSE(WeaponList::Items().contains(Weapon::WeaponType::Maingun));
    EXPECT_FLOAT_EQ(WeaponList::Items().at(Weapon::WeaponType::Machingun).ReloadSpeed, 0.2f);
    EXPECT_THROW(WeaponList::WeaponPlace(Weapon::WeaponType::AutotargetRocket), std::out_of_range);
}

}  // namespace

namespace {

TEST_F(WeaponControllerTest, AHeldLaserRelaunchesOneBeamWithoutSenderOrKind) {
    Remount(Type::Laser);
    auto& place = (*weapons->CurrentWeapons)->at(Place::Machinegun);
    weapons->ShotMachinegun(1.0f);
    BulletBase* beam = weapons->activeBullet();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->sender(), tank);
    EXPECT_EQ(beam->weaponType(), Type::Laser);
    // Makes the gun ready at once, which stands for holding the trigger through a reload while the
    // beam is still active.
    place.CurrentDelay = 0.0f;
    weapons->ShotMachinegun(1.0f);
    EXPECT_EQ(weapons->activeBullet(), beam);
    EXPECT_EQ(beam->sender(), nullptr);
    EXPECT_EQ(beam->weaponType(), Type::None);
    EXPECT_EQ(InFlight(BulletController::BulletsType::Laser).size(), 1u);
}

}  // namespace

namespace {

TEST_F(WeaponControllerTest, AMainGunShellFliesOnTheRealPhysicsAndStrikesWhatIsAhead) {
    Ground();
    Rt().RunFor(0.5f);
    // Read after half a second on the ground, so that the tank has settled and the wall stands in
    // the actual line of fire. At 80 metres the shell needs roughly 40 m/s to arrive within the
    // two seconds.
    const engine::Node* fire = weapons->Mount(Place::SpecialGun)->FirePoint.Get();
    HitRecorder* wall = Target(fire->Position() + fire->Forward() * 80.0f, Faction::Enemy, 1000.0f, {8, 8, 8});
    ASSERT_TRUE(weapons->ShotSpecial(1.0f));
    Rt().RunFor(2.0f);
    ASSERT_EQ(wall->hits.size(), 1u);
    EXPECT_EQ(wall->hits[0].sender, tank);
    EXPECT_EQ(wall->hits[0].weaponType, Type::Maingun);
}

}  // namespace
