/*
 * Checks projectiles from launch to impact: flight, sides, pushes, hit zones, shields, pools,
 * beams and homing. Most shots are launched through BulletController, which takes a projectile
 * from the pool of its kind; a test then calls Hit directly to look at the impact alone, or runs
 * steps so that the shot finds its own way. A beam strikes within its Launch call, so its hits can
 * be read straight afterwards. Pooled projectiles and the statistics counter outlive a single
 * shot, so tests set or restore the state they rely on.
 */
#include "WeaponsFixture.h"

#include "game/battle/match/GameController.h"
#include "game/battle/world/mapobjects/DestroyblePart.h"
#include "game/battle/world/weapons/ForceField.h"
#include "game/battle/world/weapons/LaserBullet.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Faction = DestroybleObject::Faction;
using Kind = BulletController::BulletsType;
using testsupport::HitRecorder;

class BulletTest : public testsupport::WeaponsTest {
protected:
    // Explosion range and force are zero, so just the direct hit counts, and the speed is 100
    // units a second. The result is null when the kind has no pool.
    BulletBase* Shoot(Kind kind, const engine::Vector3& start, const engine::Vector3& target, Faction faction,
                      DestroybleObject* sender = nullptr, float damage = 10.0f, bool sniper = false) {
        return BulletController::Launch(kind, start, target, damage, faction, 0.0f, 0.0f, 100.0f, sender,
                                        Weapon::WeaponType::Machingun, sniper);
    }
};

TEST_F(BulletTest, ALaunchedProjectileStandsStillForOneStepThenFlies) {
    BulletBase* bullet = Shoot(Kind::Bullet, {0, 5, 0}, {0, 5, 100}, Faction::Friend);
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->GetNode()->ActiveSelf());
    // The first step leaves the projectile at the muzzle. The second moves it by speed times step
    // length, which would be 2 units for a step of 0.02 seconds.
    bullet->PhysicsStep();
    EXPECT_NEAR(bullet->GetNode()->Position().z, 0.0f, 1e-4f);
    bullet->PhysicsStep();
    EXPECT_NEAR(bullet->GetNode()->Position().z, 100.0f * engine::Time::FixedDeltaTime(), 1e-3f);
}

TEST_F(BulletTest, AMuzzleInsideAColliderHitsAtOnceAndIsNeverShown) {
    // A new counter, so that the counts of 1 below come from this shot alone.
    GameController::GameStatsCounter = std::make_shared<GameStatsCounter>();
    // The sender stands 45 units above the line of fire and cannot be hit itself. Its type is what
    // makes this a shot of the player's for the statistics.
    HitRecorder* player = Target({0, 50, 0}, Faction::Friend);
    player->Type = DestroybleObject::ObjectType::CurrentPlayer;
    // The box is centred on the muzzle, so the projectile starts inside it. The hit is expected
    // from the launch itself, as no step is run.
    HitRecorder* wall = Target({0, 5, 0}, Faction::Enemy, 100.0f, {6, 6, 6});
    BulletBase* bullet = Shoot(Kind::Bullet, {0, 5, 0}, {0, 5, 100}, Faction::Friend, player);
    ASSERT_EQ(wall->hits.size(), 1u);
    EXPECT_FALSE(bullet->GetNode()->ActiveSelf());
    EXPECT_EQ(GameController::GameStatsCounter->GetStats(GameStatsCounter::StatType::ShootCount), 1.0f);
    EXPECT_EQ(GameController::GameStatsCounter->GetStats(GameStatsCounter::StatType::HitCount), 1.0f);
}

TEST_F(BulletTest, DamageFollowsTheSides) {
    // Damage is refused just when shooter and target share the Friend or the Enemy side. None is
    // not a side in this sense: one such object can damage another.
    struct Case {
        Faction shooter, target;
        bool damaged;
    } cases[] = {
        {Faction::Friend, Faction::Friend, false}, {Faction::Enemy, Faction::Enemy, false},
        {Faction::Friend, Faction::Enemy, true},   {Faction::Enemy, Faction::Friend, true},
        {Faction::None, Faction::None, true},      {Faction::None, Faction::Friend, true},
        {Faction::Enemy, Faction::None, true},
    };
    for (const Case& c : cases) {
        HitRecorder* target = Target({0, 5, 30}, c.target);
        BulletBase* bullet = Shoot(Kind::Bullet, {0, 5, 0}, {0, 5, 100}, c.shooter);
        bullet->Hit(target, {0, 5, 29});
        EXPECT_EQ(target->hits.size(), c.damaged ? 1u : 0u)
            << static_cast<int>(c.shooter) << " on " << static_cast<int>(c.target);
        // The projectile is used up by the impact even when the target takes no damage.
        EXPECT_FALSE(bullet->GetNode()->ActiveSelf());
        engine::Destroy(target->GetNode());
        Frames();
    }
}

TEST_F(BulletTest, AGraviShotPushesAFriendItCannotDamage) {
    HitRecorder* ally = Target({0, 5, 30}, Faction::Friend, 100.0f, {2, 2, 2}, 1000.0f);
    // Without gravity or any other motion, the velocity read below can come from the push alone.
    ally->GetNode()->GetComponent<engine::RigidBody>()->SetUseGravity(false);
    BulletBase* bullet = Shoot(Kind::GraviBullet, {0, 5, 0}, {0, 5, 100}, Faction::Friend);
    bullet->Hit(ally, {0, 5, 29});
    // The push needs a little simulated time to show up as velocity.
    Rt().RunFor(0.05f);
    EXPECT_TRUE(ally->hits.empty());
    EXPECT_GT(ally->GetNode()->GetComponent<engine::RigidBody>()->Velocity().z, 0.0f);
}

TEST_F(BulletTest, AGraviShotOnAHitZonePushesTheZonesOwner) {
    HitRecorder* ally = Target({0, 5, 30}, Faction::Friend, 100.0f, {2, 2, 2}, 1000.0f);
    auto* body = ally->GetNode()->GetComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    engine::Node* zoneNode = engine::Node::Create("Turret");
    zoneNode->SetParent(ally->GetNode());
    auto* zone = zoneNode->AddComponent<DestroyblePart>();
    Frames();  // the zone finds its owner when it starts
    ASSERT_EQ(zone->TargetObject.Get(), ally);
    BulletBase* bullet = Shoot(Kind::GraviBullet, {0, 5, 0}, {0, 5, 100}, Faction::Friend);
    // The zone's node has no rigid body of its own, so the push has to reach the body of the
    // object the zone belongs to.
    bullet->Hit(zone, {0, 5, 29});
    Rt().RunFor(0.05f);
    EXPECT_GT(body->Velocity().z, 0.0f);
}

TEST_F(BulletTest, ThePlayersSniperShotCountsItsDamageAndTheKillingShotStillCounts) {
    GameController::GameStatsCounter = std::make_shared<GameStatsCounter>();
    HitRecorder* player = Target({0, 50, 0}, Faction::Friend);
    player->Type = DestroybleObject::ObjectType::CurrentPlayer;
    HitRecorder* enemy = Target({0, 5, 30}, Faction::Enemy, 20.0f);
    // 25 points against a health of 20, so this hit kills.
    BulletBase* bullet = Shoot(Kind::Bullet, {0, 5, 0}, {0, 5, 100}, Faction::Friend, player, 25.0f, true);
    bullet->Hit(enemy, {0, 5, 29});
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_TRUE(enemy->hits[0].sniperShot);
    EXPECT_FALSE(enemy->isActive());
    // The whole 25 points are counted and not the 20 the enemy had left. The enemy is already
    // inactive by now, so the count must not depend on its still being alive.
    EXPECT_EQ(GameController::GameStatsCounter->GetStats(GameStatsCounter::StatType::SniperDamage), 25.0f);
}

TEST_F(BulletTest, TheDamageNumberOfAHitZoneBelongsToItsOwner) {
    HitRecorder* owner = Target({0, 5, 30}, Faction::Enemy);
    engine::Node* zoneNode = engine::Node::Create("Zone");
    auto* zone = zoneNode->AddComponent<DestroyblePart>();
    // No frame runs in this test, so the owner is set by hand, and the loose zone stays without
    // one.
    zone->TargetObject = owner;
    auto* loose = engine::Node::Create("Loose")->AddComponent<DestroyblePart>();
    EXPECT_EQ(BulletBase::DamagedMapObject(owner), owner);
    EXPECT_EQ(BulletBase::DamagedMapObject(zone), owner);
    // A zone without an owner and a null target both give null, so a caller has to expect that.
    EXPECT_EQ(BulletBase::DamagedMapObject(loose), nullptr);
    EXPECT_EQ(BulletBase::DamagedMapObject(nullptr), nullptr);
}

TEST_F(BulletTest, AShieldStopsEveryShotFromInsideItButThoseOfTheMachineItCovers) {
    HitRecorder* covered = Target({0, 5, 0}, Faction::Friend);
    HitRecorder* stranger = Target({0, 50, 0}, Faction::Friend);
    auto* shield = engine::Resources::Get().Instantiate("Prefab/Weapon/ForceField")->GetComponent<ForceField>();
    shield->Show(covered->GetNode(), 30.0f, engine::Vector3(10.0f));
    // The shield takes GrowTime to reach its size, and asking what it covers before then could
    // give another answer.
    Rt().RunFor(ForceField::GrowTime + 0.1f);
    ASSERT_TRUE(shield->Covers(covered->GetNode()));
    ASSERT_FALSE(shield->Covers(stranger->GetNode()));
    // Both senders are on the same side and fire from the same point, so the outcome depends on
    // which machine the shield covers and not on faction.
    struct Case {
        HitRecorder* sender;
        bool reachesTarget;
    } cases[] = {{covered, true}, {stranger, false}};
    for (const Case& c : cases) {
        HitRecorder* enemy = Target({0, 5, 80}, Faction::Enemy);
        // The muzzle stands outside the covered machine's box but well inside its shield.
        Shoot(Kind::Bullet, {0, 5, 1.5f}, {0, 5, 100}, Faction::Friend, c.sender);
        // The enemy is 78.5 units from the muzzle, which takes about 0.8 seconds at 100 units a
        // second.
        Rt().RunFor(1.0f);
        EXPECT_EQ(enemy->hits.size(), c.reachesTarget ? 1u : 0u);
        // A beam passes the shield of the machine that fires it; a penetrating one passes every shield.
        auto* laser = dynamic_cast<LaserBullet*>(BulletController::Pool(Kind::Laser)->list[0].Get());
        for (bool penetrate : {false, true}) {
            laser->Penetrate = penetrate;
            // The bullet above and the previous beam may already have hit this enemy, so each beam
            // is judged by the increase.
            const size_t before = enemy->hits.size();
            laser->Launch({0, 5, 1.5f}, {0, 5, 100}, 5.0f, Faction::Friend, 0, 0, 100.0f, c.sender,
                          Weapon::WeaponType::Laser, false);
            // The condition reads as (reachesTarget or penetrate): the stranger's beam scores just
            // when it penetrates, the covered machine's both times.
            EXPECT_EQ(enemy->hits.size() - before, c.reachesTarget || penetrate ? 1u : 0u)
                << "penetrating " << penetrate;
        }
        // The beam belongs to the pool and keeps this flag, so it is put back for whoever uses it
        // next.
        laser->Penetrate = false;
        engine::Destroy(enemy->GetNode());
        Frames();
    }
}

TEST_F(BulletTest, AnExhaustedPoolRelaunchesTheNextInTurn) {
    // The pool of this kind holds five. No step runs between the launches, so the sixth finds them
    // all in use and takes the first one again instead of failing.
    std::vector<BulletBase*> markers;
    for (int i = 0; i < 6; ++i)
        markers.push_back(Shoot(Kind::AirstrikeDrotik, {0, 5, 0}, {0, 5, 100}, Faction::None));
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            EXPECT_NE(markers[i], markers[j]);
    EXPECT_EQ(markers[5], markers[0]);
}

TEST_F(BulletTest, AKindWithoutTemplatesHasNoPoolAndSaysSoOnce) {
    engine::Node* node = engine::Node::Create("EmptyBullets");
    auto* empty = node->AddComponent<BulletController>();
    // Loading this controller also changes what the static Launch finds: a shot of this kind
    // returns null afterwards.
    empty->Load();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BulletController: no projectile template for kind 0"), 1u);
    EXPECT_EQ(Shoot(Kind::Bullet, {0, 5, 0}, {0, 5, 100}, Faction::None), nullptr);
}

TEST_F(BulletTest, AnEarlierFlightsTrailCleanUpLeavesARelaunchAlone) {
    BulletBase* bullet = Shoot(Kind::Bullet, {0, 5, 0}, {0, 5, 100}, Faction::None);
    bullet->Hide();
    BulletBase* again = bullet;
    // Launched on the object itself and not through the pool, so that it is certainly the same
    // projectile whose earlier trail is still waiting to be cleared.
    again->Launch({0, 5, 0}, {0, 5, 100}, 1.0f, Faction::None, 0, 0, 100.0f, nullptr, Weapon::WeaponType::None, false);
    // Twice the trail's time outlasts any clean-up left over from the first flight. If that
    // clean-up ignored the relaunch, the projectile or its trail would be switched off by now.
    Rt().RunForReal(2.0f * bullet->Trail->Time() + 0.1f);
    EXPECT_TRUE(bullet->isActive());
    EXPECT_TRUE(bullet->Trail->GetNode()->ActiveSelf());
}

TEST_F(BulletTest, ABeamIsDrawnInTenUnitPieces) {
    // The number of points is the length divided by 10, rounded down, plus one: 25 gives 2 + 1 =
    // 3. A beam shorter than 10 has a single point, its end.
    struct Case {
        float length;
        size_t points;
    } cases[] = {{5.0f, 1}, {10.0f, 2}, {25.0f, 3}, {2000.0f, 201}};
    for (const Case& c : cases) {
        const auto points = LaserBullet::LinePoints({0, 0, 0}, {0, 0, c.length});
        ASSERT_EQ(points.size(), c.points) << c.length;
        EXPECT_EQ(points.back(), engine::Vector3(0, 0, c.length));
        // The pieces are stretched evenly to fill the beam, so 25 units make two pieces of 12.5
        // and the middle point lies at 12.5. With two points or fewer there is none in between.
        if (c.points > 2) {
            EXPECT_NEAR(points[1].z, c.length / static_cast<float>(c.points - 1), 1e-3f);
        }
    }
}

TEST_F(BulletTest, APenetratingBeamHitsEachColliderOnceAndAStoppedBeamOnlyTheFirst) {
    HitRecorder* near = Target({0, 5, 100}, Faction::Enemy);
    // This one stands behind the point aimed at, so hitting it shows that a penetrating beam goes
    // on beyond that point.
    HitRecorder* far = Target({0, 5, 200}, Faction::Enemy);
    auto* beam = BulletController::Pool(Kind::Laser)->list[0].Get();
    auto* laser = dynamic_cast<LaserBullet*>(beam);
    ASSERT_NE(laser, nullptr);
    laser->Launch({0, 5, 0}, {0, 5, 100}, 5.0f, Faction::Friend, 0, 0, 100.0f, nullptr, Weapon::WeaponType::Laser,
                  false);
    EXPECT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(far->hits.size(), 0u);
    laser->Penetrate = true;
    laser->Launch({0, 5, 0}, {0, 5, 100}, 5.0f, Faction::Friend, 0, 0, 100.0f, nullptr, Weapon::WeaponType::Laser,
                  false);
    // The counts run on from the first beam: the near target goes from 1 to 2 and the far one from
    // 0 to 1, one hit each for the second beam.
    EXPECT_EQ(near->hits.size(), 2u);
    EXPECT_EQ(far->hits.size(), 1u);
}

TEST_F(BulletTest, ABeamStoppedAtTheMuzzleIsPutAway) {
    // The beam starts inside this box and has no length left to draw. It still deals its hit, but
    // both the projectile and its node have to be off afterwards.
    HitRecorder* wall = Target({0, 5, 0}, Faction::Enemy, 100.0f, {6, 6, 6});
    auto* laser = dynamic_cast<LaserBullet*>(BulletController::Pool(Kind::Laser)->list[0].Get());
    laser->Launch({0, 5, 0}, {0, 5, 100}, 5.0f, Faction::Friend, 0, 0, 100.0f, nullptr, Weapon::WeaponType::Laser,
                  false);
    EXPECT_EQ(wall->hits.size(), 1u);
    EXPECT_FALSE(laser->isActive());
    EXPECT_FALSE(laser->GetNode()->ActiveSelf());
}

}  // namespace

namespace {

TEST_F(BulletTest, AHomingProjectileSteersToItsTargetsCentre) {
    HitRecorder* target = Target({30, 5, 60}, Faction::Enemy);
    // This form of Launch takes the target object instead of a point, which lets the rocket follow
    // it.
    BulletBase* rocket = BulletController::Launch(Kind::Rocket, {0, 5, 0}, target, 10.0f, Faction::Friend, 0, 0, 100.0f,
                                                  nullptr, Weapon::WeaponType::AutotargetRocket, false);
    ASSERT_NE(rocket, nullptr);
    // The target jumps to the other side after the launch, so a rocket steering by the old
    // position would have a positive x velocity.
    target->GetNode()->SetPosition({-30, 5, 60});
    // Brings the physics up to date with the moved node before the rocket is stepped.
    engine::Physics::SyncTransforms();
    rocket->PhysicsStep();
    rocket->PhysicsStep();
    EXPECT_LT(rocket->velocity().x, 0.0f);
    // Steering turns the velocity but keeps its length at the launch speed.
    EXPECT_NEAR(glm::length(rocket->velocity()), 100.0f, 1e-2f);
    // The limit ends the loop if the rocket never arrives. The target is about 67 units away, and
    // at a step of 0.02 seconds 200 steps would cover 400.
    for (int i = 0; i < 200 && target->hits.empty(); ++i)
        rocket->PhysicsStep();
    EXPECT_EQ(target->hits.size(), 1u);
}

}  // namespace
