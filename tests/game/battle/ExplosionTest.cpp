/*
 * Sets off explosions near recording targets and checks damage, push, pooling and the air strike
 * that grows out of a smoke marker. Blasts are started either through MakeExplosion or by showing
 * a pooled explosion, and time must run before hits and velocities can be read. Targets are handed
 * to the blast through the shared WorldController state, which each case sets again for its own
 * target. The pool tests rely on the order in which a pool hands out its members.
 */
#include "WeaponsFixture.h"

#include "game/battle/world/weapons/AirstrikeMaker.h"

#include <gtest/gtest.h>

namespace {

using Faction = DestroybleObject::Faction;
using Kind = ExplosionController::ExplosionType;
using testsupport::HitRecorder;

class ExplosionTest : public testsupport::WeaponsTest {
protected:
    // Gravity is switched off so that a velocity read later comes from the blast alone; an
    // untouched target can then be expected to have exactly zero velocity.
    engine::RigidBody* FloatingBody(HitRecorder* target) {
        auto* body = target->GetNode()->GetComponent<engine::RigidBody>();
        body->SetUseGravity(false);
        return body;
    }
};

TEST_F(ExplosionTest, DamageFallsOffLinearlyToNothingAtTheRadius) {
    struct Case {
        float distance;
        // Damage is 100 * (1 - distance / 10): 5 away gives 50 and 9 away gives 10. At exactly 10
        // the target gets no hit at all, rather than a hit of 0, so the radius itself is outside
        // the blast.
        float damage;  // negative: untouched
    } cases[] = {{0.0f, 100.0f}, {5.0f, 50.0f}, {9.0f, 10.0f}, {10.0f, -1.0f}, {12.0f, -1.0f}};
    for (const Case& c : cases) {
        HitRecorder* target = Target({c.distance, 50, 0}, Faction::Enemy, 1000.0f, {1, 1, 1}, 10.0f);
        engine::RigidBody* body = FloatingBody(target);
        // The list is replaced, not added to, so it holds no entry for the target destroyed in the
        // case before.
        WorldController::VehiclesList = {engine::Ref<MapActiveObject>(target)};
        ExplosionController::MakeExplosion({0, 50, 0}, 10.0f, 5000.0f, 100.0f, Faction::Friend, nullptr,
                                           Weapon::WeaponType::Rocket);
        Rt().RunFor(0.05f);
        if (c.damage < 0.0f) {
            EXPECT_TRUE(target->hits.empty()) << c.distance;
            EXPECT_EQ(body->Velocity(), engine::Vector3(0.0f)) << c.distance;
        } else {
            ASSERT_EQ(target->hits.size(), 1u) << c.distance;
            EXPECT_NEAR(target->hits[0].damage, c.damage, 1e-3f) << c.distance;
        }
        // Destruction takes effect as frames run, so they must pass before the next target is
        // made; otherwise the old one could still stand in the blast.
        engine::Destroy(target->GetNode());
        Frames();
    }
}

TEST_F(ExplosionTest, ZeroRadiusOrZeroForceShowsButTouchesNothing) {
    HitRecorder* target = Target({1, 50, 0}, Faction::Enemy, 1000.0f, {1, 1, 1}, 10.0f);
    engine::RigidBody* body = FloatingBody(target);
    WorldController::VehiclesList = {engine::Ref<MapActiveObject>(target)};
    // Show takes damage, side, radius, force, while MakeExplosion takes radius, force, damage,
    // side. Damage is 100 in both calls here, so a zero force withholds the damage as well as the
    // push.
    ExplosionController::Show(Kind::Normal, {0, 50, 0}, 100.0f, Faction::Friend, 10.0f, 0.0f, nullptr,
                              Weapon::WeaponType::Rocket);
    ExplosionController::Show(Kind::Normal, {0, 50, 0}, 100.0f, Faction::Friend, 0.0f, 5000.0f, nullptr,
                              Weapon::WeaponType::Rocket);
    Rt().RunFor(0.05f);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_EQ(body->Velocity(), engine::Vector3(0.0f));
    int shown = 0;
    for (auto& e : ExplosionController::Pool(Kind::Normal)->list)
        shown += e->GetNode()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

TEST_F(ExplosionTest, SidesDecideTheDamageNeverThePush) {
    struct Case {
        Faction source, target;
        // Equal sides spare the target only for Friend and Enemy; None against None still does
        // damage.
        bool damaged;
    } cases[] = {{Faction::Friend, Faction::Friend, false},
                 {Faction::Enemy, Faction::Enemy, false},
                 {Faction::None, Faction::None, true},
                 {Faction::Friend, Faction::Enemy, true}};
    for (const Case& c : cases) {
        HitRecorder* target = Target({3, 50, 0}, c.target, 1000.0f, {1, 1, 1}, 10.0f);
        engine::RigidBody* body = FloatingBody(target);
        WorldController::PlayerMachine = target;
        ExplosionController::MakeExplosion({0, 50, 0}, 10.0f, 5000.0f, 100.0f, c.source, nullptr,
                                           Weapon::WeaponType::Rocket);
        Rt().RunFor(0.05f);
        EXPECT_EQ(target->hits.size(), c.damaged ? 1u : 0u);
        // The target stands 3 to the right of the blast, so a push away from it is a positive x
        // velocity, expected even where no hit was recorded.
        EXPECT_GT(body->Velocity().x, 0.0f);
        engine::Destroy(target->GetNode());
        Frames();
    }
}

TEST_F(ExplosionTest, ShowingAPooledExplosionAgainCancelsItsEarlierHide) {
    auto& pool = *ExplosionController::Pool(Kind::Railgun);
    // The first show from a fresh pool hands out index 1, not 0; the assertion after the show
    // confirms that the right member is being watched.
    Explosion* first = pool.list[1].Get();
    ExplosionController::Show(Kind::Railgun, {0, 5, 0}, 0, Faction::None, 0, 0, nullptr, Weapon::WeaponType::None);
    ASSERT_TRUE(first->GetNode()->ActiveSelf());
    Rt().RunFor(first->HideDelay * 0.75f);
    first->Show(engine::Vector3(0, 5, 0), 0, Faction::None, 0, 0, nullptr, Weapon::WeaponType::None);
    // With a delay of D, the second show comes at 0.75 D and this step ends at 1.25 D. The first
    // hide was due at D, so an active node proves it was dropped. The last step ends 1.1 D after
    // the second show, when the new hide must have happened.
    Rt().RunFor(first->HideDelay * 0.5f);
    EXPECT_TRUE(first->GetNode()->ActiveSelf());
    Rt().RunFor(first->HideDelay * 0.6f);
    EXPECT_FALSE(first->GetNode()->ActiveSelf());
}

TEST_F(ExplosionTest, TheEighthRailgunBlastReusesThePoolsFirst) {
    std::vector<Explosion*> shown;
    auto& pool = *ExplosionController::Pool(Kind::Railgun);
    ASSERT_EQ(pool.count(), 7);
    // No time runs inside the loop, so all seven members are still showing when the eighth show
    // comes. Had the pool grown instead of reusing a member, the list of distinct explosions would
    // reach 8.
    for (int i = 0; i < 8; ++i) {
        ExplosionController::Show(Kind::Railgun, {0, 5, 0}, 0, Faction::None, 0, 0, nullptr, Weapon::WeaponType::None);
        for (auto& e : pool.list)
            if (e->GetNode()->ActiveSelf() && std::find(shown.begin(), shown.end(), e.Get()) == shown.end())
                shown.push_back(e.Get());
    }
    EXPECT_EQ(shown.size(), 7u);
    EXPECT_EQ(ExplosionController::Pool(Kind::None), nullptr);
}

TEST_F(ExplosionTest, AnAirStrikeCallsInSixteenShellsFromHighAboveAfterItsDelay) {
    auto* marker = dynamic_cast<AirstrikeMaker*>(ExplosionController::Pool(Kind::AirstrikeSmoke)->list[0].Get());
    ASSERT_NE(marker, nullptr);
    marker->Show(engine::Vector3(0, 0, 0), 60.0f, Faction::Friend, 10.0f, 0.0f, nullptr, Weapon::WeaponType::AirStrike);
    auto inFlight = [] {
        std::vector<BulletBase*> out;
        for (auto& b : BulletController::Pool(BulletController::BulletsType::MortarBullet)->list)
            if (b->GetNode()->ActiveSelf()) out.push_back(b.Get());
        return out;
    };
    Rt().RunFor(marker->StrikeDelay - 0.1f);
    EXPECT_TRUE(inFlight().empty());
    // This ends 0.02 seconds after the delay, so the shells have barely begun to fall and are
    // still above 590. Each carries the marker's full 60 damage; it is not shared out among the
    // sixteen.
    Rt().RunFor(0.12f);
    const auto shells = inFlight();
    ASSERT_EQ(shells.size(), 16u);
    for (BulletBase* shell : shells) {
        EXPECT_GT(shell->GetNode()->Position().y, 590.0f);
        EXPECT_FLOAT_EQ(shell->damage(), 60.0f);
        EXPECT_EQ(shell->weaponType(), Weapon::WeaponType::AirStrike);
    }
}

}  // namespace
