/*
 * Checks the life of trees, breakable obstacles and buildings on the map: hits, falls, power loss,
 * deadly borders and the reports that follow a death. Objects are built in code, brought to life
 * with Init and then hit directly, so no weapon or shooter is involved. Init also serves as a
 * reset, and several tests call it again to see that work still pending from the earlier life is
 * dropped. The last test feeds the statistics counter by hand and compares its totals before and
 * after.
 */
#include "MapObjectFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/CollisionTree.h"
#include "game/battle/world/mapobjects/Tree.h"
#include "game/battle/world/mapobjects/WorldBorder.h"
#include "game/core/common/Constants.h"
#include "game/core/player/PlayerStatsCounter.h"

#include <cmath>

namespace {

using testsupport::MapObjectTest;
using Weapon::WeaponType::Maingun;

class MapObjectsTest : public MapObjectTest {
protected:
    // A match is started for every test here, so that an expected count of 0 reports means silence
    // and not merely that nobody was counting.
    MapObjectsTest() { WatchDeathReports(); }

    // The position, collider, health and type are set before the tree wakes, and Init follows once
    // it is awake. With a health of 1, two hits of 0.5 fell it.
    Tree* StandingTree(const engine::Vector3& at) {
        Ground();
        auto* tree = Make<Tree>("Tree", nullptr, [&](Tree& t) {
            t.GetNode()->SetPosition(at);
            t.GetNode()->AddComponent<engine::CapsuleCollider>(0.4f, 6.0f);
            t.MaxHealth = 1.0f;
            t.Type = DestroybleObject::ObjectType::Tree;
        });
        tree->Init();
        return tree;
    }
};

TEST_F(MapObjectsTest, AFelledTreeFallsAwayFromTheShotAndIsTakenAwayFiveSecondsLater) {
    Tree* tree = StandingTree({0.0f, 3.5f, 0.0f});
    tree->Hit(0.5f, tree->GetNode()->Position(), {1.0f, 0.0f, 0.0f}, nullptr, Maingun, false);
    EXPECT_TRUE(tree->isActive());
    // A standing tree has no rigid body; it gets one only when felled and loses it again when it
    // is cleared away.
    EXPECT_EQ(tree->rigidbody(), nullptr);

    // The second hit uses up the remaining 0.5 and lands 2 above the tree's position, with the
    // shot going towards positive x, the way the tree must then move.
    tree->Hit(0.5f, tree->GetNode()->Position() + engine::Vector3(0.0f, 2.0f, 0.0f), {1.0f, 0.0f, 0.0f}, nullptr,
              Maingun, false);
    EXPECT_FALSE(tree->isActive());
    ASSERT_NE(tree->rigidbody(), nullptr);
    EXPECT_FLOAT_EQ(tree->rigidbody()->Mass(), 400.0f);
    Frames(3);
    EXPECT_GT(tree->rigidbody()->Velocity().x, 0.1f);
    Rt().RunFor(5.1f);
    EXPECT_FALSE(tree->GetNode()->ActiveSelf());
    EXPECT_EQ(tree->rigidbody(), nullptr);

    // Reusing a cleared tree must bring its node back without a rigid body, so that it stands
    // still until it is felled again.
    tree->Init();
    EXPECT_TRUE(tree->isActive());
    EXPECT_TRUE(tree->GetNode()->ActiveSelf());
    EXPECT_EQ(tree->GetNode()->GetComponent<engine::RigidBody>(), nullptr);
}

TEST_F(MapObjectsTest, ATreeFelledWithoutADirectionGetsNoPush) {
    Tree* tree = StandingTree({0.0f, 3.5f, 0.0f});
    tree->Hit(1.0f, tree->GetNode()->Position(), engine::Vec3::Zero, nullptr, Maingun, false);
    ASSERT_NE(tree->rigidbody(), nullptr);
    Frames(3);
    const engine::Vector3 v = tree->rigidbody()->Velocity();
    // Normalising a zero direction would give NaN, which would then spread into the velocity; the
    // tree must simply get no sideways push.
    EXPECT_FALSE(std::isnan(v.x));
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
    EXPECT_EQ(AllReports(), 0u);
}

TEST_F(MapObjectsTest, ATreeResetBeforeItsFallIsClearedStaysStanding) {
    Tree* tree = StandingTree({0.0f, 3.5f, 0.0f});
    tree->Hit(1.0f, tree->GetNode()->Position(), {1.0f, 0.0f, 0.0f}, nullptr, Maingun, false);
    Rt().RunFor(1.0f);
    // The reset comes 1 second into the fall and the clock then runs on to 6, past the five
    // seconds after which the fallen tree would have been removed. The tree stays only if Init
    // cancels that removal.
    tree->Init();
    Rt().RunFor(5.0f);
    EXPECT_TRUE(tree->isActive());
    EXPECT_TRUE(tree->GetNode()->ActiveSelf());
}

TEST_F(MapObjectsTest, ABreakableObstacleVanishesSilently) {
    // Counted as a tree, so that a report would show.
    auto* obstacle =
        Make<CollisionTree>("Crate", nullptr, [](CollisionTree& c) { c.Type = DestroybleObject::ObjectType::Tree; });
    obstacle->Init();
    // No health is set here, so the obstacle's own default applies: it outlasts one hit of 0.05
    // but not a second.
    obstacle->Hit(0.05f, engine::Vec3::Zero, engine::Vec3::Zero, nullptr, Maingun, false);
    EXPECT_TRUE(obstacle->GetNode()->ActiveSelf());
    obstacle->Hit(0.05f, engine::Vec3::Zero, engine::Vec3::Zero, nullptr, Maingun, false);
    EXPECT_FALSE(obstacle->isActive());
    EXPECT_FALSE(obstacle->GetNode()->ActiveSelf());
    EXPECT_EQ(AllReports(), 0u);
}

TEST_F(MapObjectsTest, APowerOffEndsOnItsOwnScheduleEvenWhenALaterOneOverlaps) {
    auto* object = Make<Building>("Object", nullptr, [](Building& b) { b.MaxHealth = 10.0f; });
    object->Init();
    object->SetPowerOff(2.0f);
    Rt().RunFor(1.5f);
    // The first pulse is due to end at 2.0 seconds and this one, started at 1.5, at 2.5. The check
    // at 2.1 falls between the two.
    object->SetPowerOff(1.0f);
    EXPECT_TRUE(object->PowerOff());
    Rt().RunFor(0.6f);
    // The first pulse's switch-on is not cancelled by the second pulse.
    EXPECT_FALSE(object->PowerOff());
    object->SetPowerOff(5.0f);
    // Init ends a power-off at once, without waiting for the 5 seconds to pass.
    object->Init();
    EXPECT_FALSE(object->PowerOff());
}

TEST_F(MapObjectsTest, ADeathBorderKillsAnyObjectAndOtherBordersDoNothing) {
    // Builds a trigger collider on the border layer with the given type. The tests pass it
    // straight to OnTriggerEnter, so no physics step or real overlap is needed.
    const auto border = [](WorldBorder::BorderType type) {
        engine::Node* node = engine::Node::Create("Border");
        node->SetLayer(Constants::WORLD_BORDER);
        auto* collider = node->AddComponent<engine::BoxCollider>(engine::Vector3(1.0f));
        collider->SetIsTrigger(true);
        node->AddComponent<WorldBorder>()->Type = type;
        return collider;
    };
    auto* object = Make<Building>("Object", nullptr, [](Building& b) { b.MaxHealth = 10.0f; });
    object->Init();
    object->OnTriggerEnter(*border(WorldBorder::BorderType::Return));
    object->OnTriggerEnter(*border(WorldBorder::BorderType::Leave));
    EXPECT_TRUE(object->isActive());
    object->OnTriggerEnter(*border(WorldBorder::BorderType::Death));
    EXPECT_FALSE(object->isActive());
    // Health is not cut off at zero: a border death takes 1000000 from 10 and leaves -999990.
    EXPECT_FLOAT_EQ(object->GetHealth(), 10.0f - 1000000.0f);
}

TEST_F(MapObjectsTest, DestroyedObjectsCountAsKillsOrDeathsBySideAndKind) {
    struct Case {
        DestroybleObject::Faction faction;
        DestroybleObject::ObjectType type;
        float kills, deaths;
    };
    // An enemy counts as a kill whether vehicle or player. A death needs both the Friend side and
    // the CurrentPlayer type, so another friendly player, or a current player without a side,
    // changes nothing.
    const Case cases[] = {
        {DestroybleObject::Faction::Enemy, DestroybleObject::ObjectType::Vechicle, 1, 0},
        {DestroybleObject::Faction::Enemy, DestroybleObject::ObjectType::Player, 1, 0},
        {DestroybleObject::Faction::Friend, DestroybleObject::ObjectType::CurrentPlayer, 0, 1},
        {DestroybleObject::Faction::Friend, DestroybleObject::ObjectType::Player, 0, 0},
        {DestroybleObject::Faction::None, DestroybleObject::ObjectType::CurrentPlayer, 0, 0},
    };
    PlayerStatsCounter::Init();
    auto* object = Make<Building>("Object");
    for (const Case& c : cases) {
        // The counter adds up over the cases, so each one is judged by the difference from the
        // totals read just before it.
        const float kills = PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::EnemyKill);
        const float deaths = PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::Death);
        object->MyFaction = c.faction;
        object->Type = c.type;
        // The counter is called directly and the object is never really destroyed, which is why
        // one object can serve all cases with only its side and type changed.
        PlayerStatsCounter::DestroyObject(object, nullptr, Maingun);
        EXPECT_FLOAT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::EnemyKill) - kills, c.kills);
        EXPECT_FLOAT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::Death) - deaths, c.deaths);
    }
}

}  // namespace
