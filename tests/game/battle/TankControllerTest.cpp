/*
 * Checks how a tank takes damage, dies and is initialised again, how it falls and rams, and how it
 * reacts to border zones and pick-ups; a ram attachment is tested last. Helpers build the other
 * side of a contact: a made-up collision, a building or a trigger box. Many tests pass these
 * straight to OnCollisionEnter or OnTriggerEnter to get exact numbers, while the turret's flight
 * and the meeting of two tanks run on real physics. Expected losses rest on a full health of 121
 * and on the player taking double damage. The training flag and the match statistics are static,
 * so tests set them just before the step that depends on them.
 */
#include "TankFixture.h"

#include "engine/core/Runtime.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/WheelCollider.h"
#include "game/battle/world/mapobjects/WorldBorder.h"
#include "game/battle/world/pools/CollectableItem.h"
#include "game/battle/world/tank/TaranControl.h"
#include "game/core/common/Constants.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/tutorials/PolygonTutorial.h"

namespace {

using engine::Vector3;
using Type = DestroybleObject::ObjectType;
using Weapon = ::Weapon::WeaponType;

// A building: a static map object that rams can hurt.
class TestBuilding : public MapActiveObject {};

class TankControllerTest : public testsupport::TankTest {
protected:
    // The type decides whether damage is doubled, and the bot flag is passed separately. Tests
    // with several tanks give each its own x to keep them apart.
    TankController* Tank(Type type, bool bot, float x = 0.0f) { return Spawn(1, {x, 0.5f, 0.0f}, {}, type, bot); }
    static float Lost(TankController* tank, float full) { return full - tank->RawHealth(); }
    // Builds a collision whose strength comes out as k once the tank has divided the impulse by
    // the ram coefficient, so tests can state impacts in the units of the damage rules. Without a
    // collider the node stays null too.
    static engine::Collision Impact(float k, engine::Collider* other, const Vector3& direction = {0, 0, 1}) {
        engine::Collision collision;
        collision.collider = other;
        collision.node = other ? other->GetNode() : nullptr;
        collision.impulse = direction * (k * Constants::RAM_DAMAGE_KOEF);
        collision.contacts.push_back({Vector3(0.0f, 1.0f, 2.0f)});
        return collision;
    }
    TestBuilding* Building(float health, DestroybleObject::Faction faction, const Vector3& at = {0, 1, 5}) {
        engine::Node* node = engine::Node::Create("Building");
        node->SetPosition(at);
        node->AddComponent<engine::BoxCollider>(Vector3(2.0f));
        auto* building = node->AddComponent<TestBuilding>();
        building->MaxHealth = health;
        building->MyFaction = faction;
        // Comes last, because Init has to see the health and faction set above.
        building->Init();
        return building;
    }
    // The layer tells the tank what kind of zone it has entered. The caller then adds the matching
    // component, a border or a pick-up, to the returned collider's node.
    engine::Collider* Trigger(int layer, const Vector3& at = {0, 1, 0}) {
        engine::Node* node = engine::Node::Create("Trigger");
        node->SetLayer(layer);
        node->SetPosition(at);
        auto* box = node->AddComponent<engine::BoxCollider>(Vector3(1.0f));
        box->SetIsTrigger(true);
        return box;
    }
};

TEST_F(TankControllerTest, HitsFollowTheTanksDamageRules) {
    Ground();
    // `health` is the share of full health before the tested hit, and `lost` is the raw health
    // that the hit should cost. In training a weakened player loses 50 x 0.1 x 0.4 = 2, while a
    // bot pays the full 30 as usual.
    struct Case {
        Type type;
        bool bot, training;
        float health, damage, lost;
    };
    // Ranger: 110 health x (0.1 defence + 1) = 121.
    const Case cases[] = {
        {Type::Vechicle, true, false, 1.0f, 30.0f, 30.0f},
        {Type::CurrentPlayer, false, false, 1.0f, 30.0f, 60.0f},
        {Type::CurrentPlayer, false, true, 0.4f, 50.0f, 50.0f * 0.1f * 0.4f},
        {Type::CurrentPlayer, false, true, 1.0f, 10000.0f, 121.0f},  // at the cap the player's hit is doubled again
        {Type::Vechicle, true, true, 1.0f, 30.0f, 30.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage << " training " << c.training);
        // Training must be off while the starting health is set up, or the preparing hit would be
        // scaled as well.
        PolygonTutorial::isActive = false;
        TankController* tank = Tank(c.type, c.bot, x += 20.0f);
        const float factor = c.type == Type::CurrentPlayer ? 2.0f : 1.0f;
        // Brings the tank down to the starting share, with the player's doubling divided out
        // first. For 0.4 that is 121 x 0.6 / 2 = 36.3, doubled to 72.6, which leaves 48.4.
        tank->Hit(tank->MaxHealth * (1.0f - c.health) / factor, {}, {}, "", nullptr, Weapon::None, false);
        ASSERT_NEAR(tank->health(), c.health, 1e-5f);
        PolygonTutorial::isActive = c.training;
        const float before = tank->RawHealth();
        tank->Hit(c.damage, tank->position(), Vector3(0, 0, 1), nullptr, Weapon::Maingun, false);
        // A hit cannot take more than the health that was left.
        EXPECT_NEAR(before - tank->RawHealth(), std::min(c.lost, before), 1e-3f);
    }
}

TEST_F(TankControllerTest, DeathThrowsTheTurretAndTheNextInitPutsEverythingBack) {
    Ground();
    TankController* tank = Tank(Type::Vechicle, true);
    Rt().RunFor(1.0f);
    engine::Node* head = tank->tankPhysics->head.Get();
    // The mounted turret position and the wheel spring are noted before death, as the state that
    // the next Init has to restore.
    const Vector3 headAt = head->LocalPosition();
    const engine::WheelSpring spring = tank->tankPhysics->wheels[0]->SuspensionSpring();
    float health = -1.0f;
    tank->OnHealthChange.AddListener([&](float h) { health = h; });
    tank->Hit(1000.0f, tank->position(), Vector3(0, 0, 1), nullptr, Weapon::Maingun, false);
    EXPECT_FALSE(tank->isActive());
    EXPECT_FLOAT_EQ(tank->RawHealth(), 0.0f);
    EXPECT_FLOAT_EQ(health, 0.0f);
    EXPECT_TRUE(tank->smoke->IsPlaying());
    EXPECT_TRUE(tank->fire->IsPlaying());
    EXPECT_TRUE(tank->GetNode()->GetComponent<engine::NavObstacle>()->Enabled()) << "the wreck blocks paths";
    Rt().RunFor(1.0f);
    // Measured against the hull, so a hull that moves does not count: the turret must be at least
    // one unit higher than where it was mounted.
    EXPECT_GT(head->Position().y - tank->position().y, headAt.y + 1.0f) << "the turret flies off";
    EXPECT_TRUE(tank->tankPhysics->WheelsStopped());

    // Initialising the same object again must undo the whole wreck: the turret's own body, its
    // position, the springs, the obstacle and the smoke.
    tank->Init(*tank->PlayerParams, {}, {}, true, 1.0f, 1.0f);
    EXPECT_TRUE(tank->isActive());
    EXPECT_FLOAT_EQ(tank->health(), 1.0f);
    EXPECT_EQ(head->GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_EQ(head->LocalPosition(), headAt);
    for (const auto& wheel : tank->tankPhysics->wheels)
        EXPECT_FLOAT_EQ(wheel->SuspensionSpring().spring, spring.spring);
    EXPECT_FALSE(tank->GetNode()->GetComponent<engine::NavObstacle>()->Enabled());
    EXPECT_FALSE(tank->smoke->IsPlaying());
    // The listener added before death would now report a share above zero, so a recorded value
    // still at 0 shows that it was removed.
    tank->Hit(10.0f, {}, {}, nullptr, Weapon::Maingun, false);
    EXPECT_FLOAT_EQ(health, 0.0f) << "listeners are dropped by Init";

    // Far above what the calm period allows: the speed of 20 has to be cut to about 3 within half
    // a second.
    Body(tank).SetVelocity(Vector3(0, 0, 20));
    Body(tank).SetAngularVelocity(Vector3(0, 3, 0));
    Rt().RunFor(0.5f);
    EXPECT_LE(engine::Vec3::Magnitude(Body(tank).Velocity()), 3.01f) << "calm for a second after Init";
}

TEST_F(TankControllerTest, FallsAndRamsCostTheirImpactAboveTwenty) {
    engine::BoxCollider* ground = Ground();
    struct Case {
        float k;
        float lost;
    };
    // The losses follow 0.6 x (k - 20): k = 25 costs 3 and k = 40 costs 12, while k = 20 is just
    // at the threshold and costs nothing.
    const Case falls[] = {{20.0f, 0.0f}, {25.0f, 3.0f}, {40.0f, 12.0f}};
    float x = 0.0f;
    for (const Case& c : falls) {
        TankController* bot = Tank(Type::Vechicle, true, x += 20.0f);
        const float full = bot->RawHealth();
        bot->OnCollisionEnter(Impact(c.k, ground));
        EXPECT_NEAR(Lost(bot, full), c.lost, 1e-3f) << c.k;
        EXPECT_TRUE(bot->grounded);
        bot->OnCollisionExit(Impact(0.0f, ground));
        EXPECT_FALSE(bot->grounded);
    }

    TankController* player = Tank(Type::CurrentPlayer, false, x += 20.0f);
    float full = player->RawHealth();
    TestBuilding* building = Building(100.0f, DestroybleObject::Faction::Enemy);
    // Ten of the 30 lie above the threshold. The building loses the whole 30 of its 100, while the
    // player pays only for the excess.
    player->OnCollisionEnter(Impact(30.0f, building->GetNode()->GetComponent<engine::Collider>()));
    EXPECT_FLOAT_EQ(building->health(), 0.7f) << "the building takes k";
    EXPECT_NEAR(Lost(player, full), 14.0f, 1e-3f) << "0.7 x 10, doubled";

    // Read again before each ram, since the same player goes on losing health: 121, then 107, then
    // 103.
    full = player->RawHealth();
    TestBuilding* weak = Building(10.0f, DestroybleObject::Faction::Enemy, {10, 1, 5});
    player->OnCollisionEnter(Impact(30.0f, weak->GetNode()->GetComponent<engine::Collider>()));
    EXPECT_FALSE(weak->isActive());
    EXPECT_NEAR(Lost(player, full), 4.0f, 1e-3f) << "a destroyed building costs 0.2 x 10, doubled";

    full = player->RawHealth();
    TestBuilding* friendly = Building(100.0f, DestroybleObject::Faction::Friend, {20, 1, 5});
    // Being on the same side spares the building but not the rammer, who pays the same 14 as
    // against an enemy.
    player->OnCollisionEnter(Impact(30.0f, friendly->GetNode()->GetComponent<engine::Collider>()));
    EXPECT_FLOAT_EQ(friendly->health(), 1.0f);
    EXPECT_NEAR(Lost(player, full), 14.0f, 1e-3f);
}

// Two tanks meet on the physics world after their hit zones found them: below k = 20 neither costs the other
// anything, since each sees the other's body behind the struck hull.
TEST_F(TankControllerTest, ATankRammedByATankTakesNoRamDamage) {
    Ground();
    TankController* rammer = Spawn(1, {0.0f, 0.5f, 0.0f}, {}, Type::Vechicle, true);
    TankController* rammed = Spawn(1, {0.0f, 0.5f, 9.0f}, {}, Type::Vechicle, true);
    // Outlasts the calm second after Init, in which a speed of 6 would be cut to about 3.
    Rt().RunFor(1.2f);
    const float rammerFull = rammer->RawHealth();
    const float rammedFull = rammed->RawHealth();
    const float rammedAt = rammed->position().z;
    // The speed is set again every three frames, for at most 90 frames, and the loop ends once the
    // other tank has been pushed 0.2. The later assertion on that push keeps a miss from passing
    // as a ram without damage.
    for (int i = 0; i < 30 && rammed->position().z < rammedAt + 0.2f; ++i) {
        Body(rammer).SetVelocity(Vector3(0.0f, 0.0f, 6.0f));  // held against the brakes until they meet
        Rt().RunFrames(3);
    }
    Rt().RunFor(0.5f);
    ASSERT_GT(rammed->position().z, rammedAt + 0.2f) << "the tanks met";
    EXPECT_FLOAT_EQ(rammed->RawHealth(), rammedFull) << "a body of its own takes no ram damage";
    EXPECT_FLOAT_EQ(rammer->RawHealth(), rammerFull);
}

TEST_F(TankControllerTest, BordersLeaveWarnsThePlayerReturnSteersAndDeathKillsAnyTank) {
    Ground();
    engine::Collider* leave = Trigger(Constants::WORLD_BORDER, {-50, 1, 0});
    leave->GetNode()->AddComponent<WorldBorder>()->Type = WorldBorder::BorderType::Leave;
    TankController* player = Tank(Type::CurrentPlayer, false);
    TankController* bot = Tank(Type::Vechicle, true, 20.0f);

    player->OnTriggerEnter(*leave);
    bot->OnTriggerEnter(*leave);
    EXPECT_TRUE(FightUI::WarningMessage::IsShown());
    player->OnTriggerExit(*leave);
    EXPECT_FALSE(FightUI::WarningMessage::IsShown()) << "leaving the zone cancels the countdown";
    // Longer than the ten-second countdown, so a countdown that had not been cancelled would have
    // destroyed the player by now.
    Rt().RunFor(11.0f);
    EXPECT_TRUE(player->isActive());

    player->OnTriggerEnter(*leave);
    // The countdown starts afresh on the second entry: the player is alive at 9.5 s and gone by
    // 10.5 s.
    Rt().RunFor(9.5f);
    EXPECT_TRUE(player->isActive());
    Rt().RunFor(1.0f);
    EXPECT_FALSE(player->isActive()) << "ten seconds in the zone";
    EXPECT_TRUE(bot->isActive()) << "a bot is never warned";

    engine::Collider* back = Trigger(Constants::WORLD_BORDER, {40, 1, 0});
    auto* returning = back->GetNode()->AddComponent<WorldBorder>();
    returning->Type = WorldBorder::BorderType::Return;
    returning->ReturnTarget = engine::Node::Create("ReturnTarget");
    returning->ReturnTarget->SetPosition({20.0f, 0.0f, 50.0f});
    bot->OnTriggerEnter(*back);
    // No frame has run since the entry, so the timer and the target point must be set by
    // OnTriggerEnter itself.
    EXPECT_FLOAT_EQ(bot->tankPhysics->_moveToPointTimer, 2.0f) << "steered at once";
    EXPECT_EQ(bot->tankPhysics->_moveToPointPosition, Vector3(20.0f, 0.0f, 50.0f));
    Rt().RunFor(3.0f);
    EXPECT_GT(bot->position().z, 1.0f) << "driven toward the return point";
    bot->OnTriggerExit(*back);
    // Longer than the two-second timer, so a timer still above zero would mean that the zone went
    // on renewing it after the exit.
    Rt().RunFor(2.5f);
    EXPECT_LE(bot->tankPhysics->_moveToPointTimer, 0.0f) << "leaving ends the steering";

    engine::Collider* death = Trigger(Constants::WORLD_BORDER, {60, 1, 0});
    death->GetNode()->AddComponent<WorldBorder>()->Type = WorldBorder::BorderType::Death;
    // Training softens hits on the player, but a death border must destroy a tank even then.
    PolygonTutorial::isActive = true;
    bot->OnTriggerEnter(*death);
    EXPECT_FALSE(bot->isActive());
}

TEST_F(TankControllerTest, PickUpsPayOnceAndHealthStopsAtFull) {
    Ground();
    // A fresh counter, so that the sums below start from zero.
    GameController::GameStatsCounter = std::make_shared<GameStatsCounter>();
    TankController* player = Tank(Type::CurrentPlayer, false);
    auto pickUp = [&](CollectableItem::CollectableType type, float value) {
        // Placed far from the tanks, so that only the calls made by hand touch it.
        engine::Collider* trigger = Trigger(Constants::COLLECTABLE_ITEMS, {0, 1, 30});
        auto* item = trigger->GetNode()->AddComponent<CollectableItem>();
        item->Type = type;
        item->Value = value;
        return trigger;
    };
    engine::Collider* coins = pickUp(CollectableItem::CollectableType::Money, 50.0f);
    // The hull and the turret both touch it in the same step.
    player->OnTriggerEnter(*coins);
    // The second touch must pay nothing: the gain stays at 50 and not 100, and one coin is
    // counted. The first statistic adds up values, the second counts items.
    player->OnTriggerEnter(*coins);
    EXPECT_FLOAT_EQ(GameController::GameStatsCounter->GetStats(GameStatsCounter::StatType::MoneyGain), 50.0f);
    EXPECT_FLOAT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::CollectCoin), 1.0f);
    EXPECT_FALSE(coins->GetNode()->ActiveSelf());

    // The hit of 25 is doubled to 50, leaving 71.
    player->Hit(25.0f, {}, {}, "", nullptr, Weapon::None, false);  // 50 of 121
    float heard = -1.0f;
    player->OnHealthChange.AddListener([&](float h) { heard = h; });
    // A health item's value is a percentage of full health: 25 gives 30.25, for 101.25. A second
    // one would reach 131.5 and is cut to 121, which listeners hear as 1.
    player->OnTriggerEnter(*pickUp(CollectableItem::CollectableType::Health, 25.0f));
    EXPECT_NEAR(player->RawHealth(), 121.0f - 50.0f + 30.25f, 1e-3f);
    player->OnTriggerEnter(*pickUp(CollectableItem::CollectableType::Health, 25.0f));
    EXPECT_FLOAT_EQ(player->RawHealth(), player->MaxHealth) << "capped at full health";
    EXPECT_FLOAT_EQ(heard, 1.0f);

    TankController* bot = Tank(Type::Vechicle, true, 20.0f);
    bot->OnTriggerEnter(*pickUp(CollectableItem::CollectableType::Diamond, 5.0f));
    EXPECT_FLOAT_EQ(GameController::GameStatsCounter->GetStats(GameStatsCounter::StatType::PremiunMoneyGain), 0.0f)
        << "nothing is counted for a bot";
    // Destroys the bot, so the fuel item offered next must stay in the world.
    bot->Hit(1000.0f, {}, {}, nullptr, Weapon::Maingun, false);
    engine::Collider* late = pickUp(CollectableItem::CollectableType::Fuel, 1.0f);
    bot->OnTriggerEnter(*late);
    EXPECT_TRUE(late->GetNode()->ActiveSelf()) << "a destroyed tank picks nothing up";
}

TEST_F(TankControllerTest, ARamAttachmentHurtsWhatItHitsForItsTank) {
    Ground();
    TankController* tank = Tank(Type::CurrentPlayer, false);
    engine::Node* ramNode = engine::Node::Create("Ram");
    // Kept inactive until it has its parent, body and collider, so that on activation the ram can
    // find its tank and join itself to the tank's body.
    ramNode->SetActive(false);
    ramNode->SetParent(tank->GetNode(), false);
    ramNode->SetLocalPosition({0.0f, 0.8f, 3.5f});
    ramNode->AddComponent<engine::RigidBody>()->SetMass(500.0f);
    ramNode->AddComponent<engine::BoxCollider>(Vector3(3.0f, 0.5f, 0.5f));
    auto* ram = ramNode->AddComponent<TaranControl>();
    ramNode->SetActive(true);
    EXPECT_EQ(ram->Parent(), tank);
    ASSERT_NE(ramNode->GetComponent<engine::FixedJoint>(), nullptr);
    EXPECT_EQ(ramNode->GetComponent<engine::FixedJoint>()->ConnectedBody(), &Body(tank));

    const float full = tank->RawHealth();
    TestBuilding* building = Building(100.0f, DestroybleObject::Faction::Enemy);
    // An impact of 4 would be far below the hull's threshold of 20, but the attachment still deals
    // 4 x 2.5 = 10 of the building's 100.
    ram->OnCollisionEnter(Impact(4.0f, building->GetNode()->GetComponent<engine::Collider>()));
    EXPECT_FLOAT_EQ(building->health(), 0.9f) << "k x 2.5, with no threshold";
    EXPECT_FLOAT_EQ(tank->RawHealth(), full) << "and no damage to the rammer";
    TestBuilding* friendly = Building(100.0f, DestroybleObject::Faction::Friend, {10, 1, 5});
    ram->OnCollisionEnter(Impact(4.0f, friendly->GetNode()->GetComponent<engine::Collider>()));
    EXPECT_FLOAT_EQ(friendly->health(), 1.0f);

    auto* loose = engine::Node::Create("LooseRam");
    loose->AddComponent<engine::RigidBody>();
    // Added to an active node with no tank above it, so the search for a parent fails and the body
    // is made kinematic.
    EXPECT_EQ(loose->AddComponent<TaranControl>()->Parent(), nullptr);
    EXPECT_TRUE(loose->GetComponent<engine::RigidBody>()->IsKinematic()) << "without a tank it stays put";
}

}  // namespace
