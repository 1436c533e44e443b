// The bot brain on the real physics in small scenes made in code: what its sight rays see, the lock, the gun
// gate after a spawn, a shot that lands, and a drive over the baked navigation mesh around a block.
#include "SetupFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavStatic.h"
#include "game/battle/match/TankDuelist2.h"
#include "game/core/common/Constants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Faction = DestroybleObject::Faction;

// Each test lays the ground, places a bot and its targets through these helpers, then lets `Run`
// or its own loop advance real frames, so the brain, the guns and the physics act together.
// `Target` does more than place a tank: it also puts it in `WorldController::EnemyTargets`, which
// is where the enemy bots made by `Bot` look for prey.
class BrainSceneTest : public testsupport::SetupTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // A bot of difficulty 0 at `position`, facing +z, spawned.
    TankDuelist* Bot(const engine::Vector3& position) {
        TankDuelist* bot = PlacedBot(0);
        // The faction decides which list the bot searches: an enemy reads `EnemyTargets`, a friend
        // `PlayerTargets`.
        bot->Init(PlayerParams{}, {}, std::make_shared<BotDifficultyParams>(), nullptr, false, Faction::Enemy);
        // This counts as the spawn, so the three-second hold of the main gun and the one-second
        // wait before driving run from here.
        bot->ReInit();
        bot->GetNode()->SetPositionAndRotation(position, engine::Quat::Identity());
        return bot;
    }
    // The player's tank at `position`, in the list an enemy bot hunts in.
    // Tough enough to outlast a long burst, so that the test sees every shot land.
    TankController* Target(const engine::Vector3& position, float healthCoef = 1.0f) {
        TankController* tank = Spawn(0, position);
        if (healthCoef != 1.0f) {
            // A second Init is the way to raise the health. It keeps the tank's own parameters and
            // supplies an input function that returns zero, so the target does not drive off.
            tank->Init(
                *tank->PlayerParams, {}, [] { return engine::Vector2(0.0f); }, false, healthCoef, 1.0f);
            // Placed once more after the Init, so that the tests can count on the exact distance
            // to the bot.
            tank->GetNode()->SetPositionAndRotation(position, engine::Quat::Identity());
        }
        WorldController::EnemyTargets.emplace_back(tank);
        return tank;
    }
    static engine::Node* Block(const engine::Vector3& center, const engine::Vector3& size, int layer = 0) {
        engine::Node* node = engine::Node::Create("Block");
        node->SetPosition(center);
        node->SetLayer(layer);
        node->AddComponent<engine::BoxCollider>(size);
        return node;
    }
    void Run(float seconds) {
        // Time passes in whole frames, so a span is rounded up to the next one: 0.05 seconds takes
        // three frames.
        for (float t = 0.0f; t < seconds; t += kFrame)
            Rt().Tick(kFrame);
    }
    // Whether the main gun is reloading, that is, has fired.
    static bool MainGunFired(TankDuelist* bot) {
        const auto* weapons = bot->GetNode()->GetComponent<WeaponController>();
        // The delay is above zero only while a reload lasts, so callers ask after each frame
        // instead of once at the end of a long run.
        return weapons->CurrentWeapons->value().at(Weapon::WeaponPlace::SpecialGun).CurrentDelay > 0.0f;
    }
    // The cast is unchecked and relies on the bot's map object being a `TankController`.
    static TankController* TankOf(TankDuelist* bot) { return static_cast<TankController*>(bot->mapActiveObject()); }
};

TEST_F(BrainSceneTest, AWallOnASightLayerHidesTheTargetAndNearTargetsAreAlwaysSeen) {
    Ground();
    TankDuelist* bot = Bot({0.0f, 0.0f, 0.0f});
    struct Case {
        std::string name;
        float targetZ;
        int wallLayer;  // -1: no wall
        bool visible;
    };
    // The wall stands halfway to the target: at z = 20 for a target at 40, at 4.5 for one at 9.
    // Rows two and five use the same layer, so only the distance can explain why the near target
    // is seen. The last row has no wall, so there distance alone hides the target.
    const std::vector<Case> cases = {
        {"open ground", 40.0f, -1, true},
        {"wall on the default layer", 40.0f, 0, false},
        {"wall on the tree layer", 40.0f, Constants::TREE_LAYER, false},
        {"wall on a layer the rays ignore", 40.0f, 9, true},
        {"behind a wall but closer than 10", 9.0f, 0, true},
        {"beyond the seek distance", 600.0f, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TankController* target = Target({0.0f, 0.0f, c.targetZ});
        engine::Node* wall =
            c.wallLayer >= 0 ? Block({0.0f, 3.0f, c.targetZ * 0.5f}, {30.0f, 8.0f, 1.0f}, c.wallLayer) : nullptr;
        // A few frames pass before the question, so that the new tank and wall have gone through
        // the physics when the sight rays are cast.
        Run(0.05f);
        EXPECT_EQ(bot->IsVisible(*target), c.visible);
        EXPECT_EQ(bot->ChooseTarget() == target, c.visible) << "the search takes only what it sees";
        // The list is emptied before the tank is destroyed, so that the next search does not meet
        // an entry for a tank that is gone.
        WorldController::EnemyTargets.clear();
        engine::Destroy(target->GetNode());
        if (wall) engine::Destroy(wall);
        // The removal gets its own frames; a leftover wall or tank could block the rays of the
        // next case.
        Run(0.05f);
    }
}

TEST_F(BrainSceneTest, TheSearchTakesTheNearestVisibleCandidateOfItsSidesList) {
    Ground();
    TankDuelist* bot = Bot({0.0f, 0.0f, 0.0f});
    TankController* far = Target({0.0f, 0.0f, 80.0f});
    // At 30 units this is the closest candidate, nearer than `near` at about 44.7 (40 aside, 20
    // ahead) and `far` at 80. A search by distance alone would return it; the block at x = 15 cuts
    // the line to it.
    TankController* hidden = Target({30.0f, 0.0f, 0.0f});
    Block({15.0f, 3.0f, 0.0f}, {1.0f, 8.0f, 30.0f});
    TankController* near = Target({-40.0f, 0.0f, 20.0f});
    Run(0.05f);
    EXPECT_EQ(bot->ChooseTarget(), near);
    // The tank stays in the list while inactive, so the search itself has to skip it.
    near->GetNode()->SetActive(false);
    EXPECT_EQ(bot->ChooseTarget(), far) << "an inactive candidate is passed over";
    (void)hidden;

    // A friendly bot hunts in the other list.
    TankDuelist* friendBot = PlacedBot(0);
    friendBot->Init(PlayerParams{}, {}, nullptr, nullptr, false, Faction::Friend);
    friendBot->ReInit();
    friendBot->GetNode()->SetPosition({0.0f, 0.0f, 60.0f});
    Run(0.05f);
    // `far` is only 20 units away from this bot, yet it is listed in `EnemyTargets`, which a
    // friend does not search.
    EXPECT_EQ(friendBot->ChooseTarget(), nullptr);
    // No frame runs between the two searches, so the new list entry is the only thing that can
    // change the answer.
    WorldController::PlayerTargets.emplace_back(TankOf(bot));
    EXPECT_EQ(friendBot->ChooseTarget(), TankOf(bot));
}

TEST_F(BrainSceneTest, ABotFacingATargetHoldsItsMainGunForThreeSecondsThenHitsIt) {
    Ground();
    TankDuelist* bot = Bot({0.0f, 0.0f, 0.0f});
    TankController* target = Target({0.0f, 0.0f, 40.0f}, 100.0f);
    float mainShot = -1.0f;
    float before = 1.0f;
    for (float t = 0.0f; t < 10.0f && mainShot < 0.0f; t += kFrame) {
        // Health is read ahead of each tick, so after the loop `before` holds the value from just
        // before the frame of the main-gun shot. Earlier machine-gun damage is already in it.
        before = target->health();
        Rt().Tick(kFrame);
        // The shot happened inside the tick just run, so its time is the end of that frame, not
        // `t`.
        if (MainGunFired(bot)) mainShot = t + kFrame;
    }
    ASSERT_GE(mainShot, 0.0f) << "the main gun never fired";
    // Half a frame of slack, down to about 2.992 seconds, absorbs the rounding from adding up
    // frame times.
    EXPECT_GE(mainShot, 3.0f - 0.5f * kFrame) << "no main-gun shot in the 3 seconds after a spawn";
    EXPECT_LT(target->health(), 1.0f) << "the machine gun opened up first";
    // The shell has 40 units to fly, so its damage is looked for a second after the shot.
    Run(1.0f);
    EXPECT_LT(target->health(), before - 0.001f) << "the main-gun shell landed";
    EXPECT_EQ(bot->CurrentAttackTarget(), target);
}

TEST_F(BrainSceneTest, AShotOutsideSnipingTurnsSniperModeOffAfterItsRealTimeDelay) {
    Ground();
    TankDuelist* bot = Bot({0.0f, 0.0f, 0.0f});
    TankController* target = Target({0.0f, 0.0f, 40.0f}, 100.0f);
    // A hurt target ahead: the healthy bot attacks instead of sniping.
    target->Hit(target->GetHealth() * 0.15f, target->center(), engine::Vec3::Forward, nullptr,
                Weapon::WeaponType::Maingun, false);
    auto* weapons = bot->GetNode()->GetComponent<WeaponController>();
    bool fired = false;
    for (float t = 0.0f; t < 10.0f && !fired; t += kFrame) {
        // Switched on again before each tick, so the mode is on in whichever frame the gun fires.
        // Once the loop ends the test no longer touches it, and a later change to off must come
        // from the bot.
        weapons->SetSniperState(true);
        Rt().Tick(kFrame);
        fired = MainGunFired(bot);
    }
    ASSERT_TRUE(fired);
    // The delayed switch-off belongs to shots outside sniping, so the checks below mean nothing if
    // the bot chose to snipe.
    ASSERT_EQ(bot->behaviorState(), TankDuelist::DuelistBehavior::AggresiveAttack);
    EXPECT_TRUE(weapons->SniperState()) << "the shot itself leaves sniper mode on";
    // The two runs bracket the delay of 0.8 seconds: at 0.7 the mode must still be on, at 0.9 it
    // must be off.
    Run(0.7f);
    EXPECT_TRUE(weapons->SniperState());
    Run(0.2f);
    EXPECT_FALSE(weapons->SniperState()) << "0.8 seconds after the shot";
}

TEST_F(BrainSceneTest, ALockedBotStaysSilentUntilUnlockedEvenAcrossASpawn) {
    Ground();
    TankDuelist* bot = Bot({0.0f, 0.0f, 0.0f});
    TankController* target = Target({0.0f, 0.0f, 40.0f}, 100.0f);
    // The bot needs time to pick its target first; otherwise the null target after the lock would
    // prove nothing.
    Run(1.5f);
    ASSERT_EQ(bot->CurrentAttackTarget(), target);
    bot->LockMind("Stay", true);
    EXPECT_EQ(bot->CurrentAttackTarget(), nullptr) << "a shooting lock drops the target";
    // Shots already in the air may still land after the lock, so the health to compare with is
    // taken half a second later.
    Run(0.5f);
    const float locked = target->health();
    Run(6.0f);
    EXPECT_EQ(bot->behaviorState(), TankDuelist::DuelistBehavior::Stay);
    EXPECT_EQ(bot->CurrentAttackTarget(), nullptr);
    EXPECT_FLOAT_EQ(target->health(), locked);
    // A respawn must not lift the lock. The four seconds that follow outlast the three-second hold
    // after a spawn, so the silence can only be the lock's doing.
    bot->ReInit();
    EXPECT_TRUE(bot->LockedState());
    EXPECT_TRUE(bot->LockedShoot());
    Run(4.0f);
    EXPECT_FLOAT_EQ(target->health(), locked);

    bot->UnLockMind();
    EXPECT_FALSE(bot->LockedState());
    Run(8.0f);
    EXPECT_EQ(bot->CurrentAttackTarget(), target);
    EXPECT_LT(target->health(), locked);
}

TEST_F(BrainSceneTest, ALockWithoutStayKeepsTheBehaviourAndLetsTheGunsWork) {
    Ground();
    TankDuelist* bot = Bot({0.0f, 0.0f, 0.0f});
    TankController* target = Target({0.0f, 0.0f, 40.0f}, 100.0f);
    Run(1.5f);
    const TankDuelist::DuelistBehavior before = bot->behaviorState();
    // With false as the second argument the lock freezes only the choice of behaviour; target and
    // guns stay in use.
    bot->LockMind("Hold", false);
    EXPECT_EQ(bot->behaviorState(), before);
    // The hit opens a health gap of about 0.3 in the bot's favour. In BrainTest a gap of 0.2 with
    // a held target is already enough for the aggressive attack, so a free bot would have reason
    // to change.
    target->Hit(target->GetHealth() * 0.3f, target->center(), engine::Vec3::Forward, nullptr,
                Weapon::WeaponType::Maingun, false);
    Run(6.0f);
    EXPECT_EQ(bot->behaviorState(), before) << "a health change does not move a locked behaviour";
    EXPECT_EQ(bot->CurrentAttackTarget(), target);
}

TEST_F(BrainSceneTest, ABotDrivesToAFarMovePointAroundABlockOverTheBakedMesh) {
    engine::BoxCollider* ground = Ground({300.0f, 2.0f, 300.0f});
    ground->GetNode()->AddComponent<engine::NavStatic>();
    // The block covers x from -20 to 20 and z from -2 to 2, right across the straight line from
    // start to goal. With an agent radius of 1.5 the way round swings out to about x = 21.5.
    engine::Node* block = Block({0.0f, 3.0f, 0.0f}, {40.0f, 6.0f, 4.0f});
    block->AddComponent<engine::NavStatic>(engine::NavArea::NotWalkable);
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = 1.5f;
    settings.agentHeight = 2.5f;
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.2f;
    // The bake reads the scene as it stands, so ground and block must have their colliders and
    // `NavStatic` marks before it.
    ASSERT_TRUE(engine::NavMeshService::Get().BakeScene(settings));

    const engine::Vector3 start{0.0f, 0.0f, -40.0f}, goal{0.0f, 0.0f, 40.0f};
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(start, goal, 1, path));
    // A free straight line has just two corners, start and goal; a third one proves that the path
    // bends.
    ASSERT_GT(path.Corners().size(), 2u) << "the straight line is blocked";

    TankDuelist* bot = Bot(start);
    // The brain's own choices are off: the test sets the move point and runs the drive step each frame.
    bot->SetEnabled(false);
    bot->MoveTarget()->SetPosition(goal);
    // Called once before a frame runs, so the input checked next comes from the drive step alone.
    bot->Drive();
    EXPECT_NE(bot->MoveDirection(), engine::Vector2(0.0f));
    float closest = 1e9f;
    for (float t = 0.0f; t < 60.0f && closest > 5.0f; t += kFrame) {
        bot->MoveTarget()->SetPosition(goal);
        bot->Drive();
        Rt().Tick(kFrame);
        closest = std::min(closest, engine::Vec3::Distance(bot->GetNode()->Position(), goal));
    }
    EXPECT_LT(closest, 5.0f) << "ended at " << bot->GetNode()->Position().x << ", " << bot->GetNode()->Position().z;

    // A point off the mesh (on top of the block) gives no input.
    bot->MoveTarget()->SetPosition({0.0f, 6.0f, 0.0f});
    // The bot was steering until now, so this also shows that `Drive` resets the old input to zero
    // when it finds no path.
    bot->Drive();
    EXPECT_EQ(bot->MoveDirection(), engine::Vector2(0.0f));
}

TEST_F(BrainSceneTest, ASpawnedBotStartsDrivingAfterOneSecondOfRealTimeEachSpawnAnew) {
    Ground();
    TankDuelist* bot = Bot({0.0f, 0.0f, 0.0f});
    engine::Time::SetTimeScale(0.0f);  // frozen game time does not hold the start back
    Run(0.9f);
    EXPECT_TRUE(bot->Stopped());
    // Had the first spawn's wait gone on, the bot would be off at 1.0 second. The check comes
    // about 1.4 seconds after that spawn but only 0.5 after this one; the next comes at 1.1 after
    // this one.
    bot->ReInit();
    Run(0.5f);
    EXPECT_TRUE(bot->Stopped()) << "a respawn waits its own full second";
    Run(0.6f);
    EXPECT_FALSE(bot->Stopped());
    EXPECT_EQ(bot->MoveTarget()->Name(), bot->GetNode()->Name() + "_moveTarget");
    // The time scale is global, so it is put back for whatever runs afterwards.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(BrainSceneTest, TheSecondBrainKeepsItsBindingAndLeavesTheTankAlone) {
    Ground();
    TankController* tank = Spawn(0, {0.0f, 0.0f, 0.0f});
    auto* brain = tank->GetNode()->AddComponent<TankDuelist2>();
    PlayerParams identity;
    identity.Name = "Second";
    auto difficulty = std::make_shared<BotDifficultyParams>();
    brain->Init(identity, {1, 2}, difficulty, nullptr, true, Faction::Friend);
    EXPECT_EQ(brain->playerParams.Name, "Second");
    EXPECT_EQ(brain->technologies, (std::vector<int32_t>{1, 2}));
    // Comparing the shared pointers proves that the brain holds the same difficulty object, not a
    // copy.
    EXPECT_EQ(brain->difficultyParams, difficulty);
    EXPECT_EQ(tank->faction(), Faction::None) << "the side is ignored";
    brain->ReInit();
    brain->LockMind("Stay", true);
    brain->UnLockMind();
    EXPECT_EQ(brain->mapActiveObject(), nullptr);
    brain->mapActiveObject(tank);
    brain->MoveDirection({0.5f, 1.0f});
    // Values set through the class are read back through the interface, so both views must share
    // one state.
    ITankDuelist& asInterface = *brain;
    EXPECT_EQ(asInterface.mapActiveObject(), tank);
    EXPECT_EQ(asInterface.MoveDirection(), engine::Vector2(0.5f, 1.0f));
}

}  // namespace
