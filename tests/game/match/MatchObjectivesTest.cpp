/*
 * Checks how a match reacts to its objectives: zones that watch one object, targets to destroy or
 * save, and secondary targets that pay a reward. A test builds its map objects, then passes
 * WithMissions a callback that fills the objectives before the controller starts the match. From
 * there it reports zone crossings through GameController::ObjectInWaypoint, or damages an object
 * and asks the controller to check. The outcome is read from GameController::isGame and from the
 * completion flags.
 */
#include "MatchFixture.h"

#include "engine/physics/BoxCollider.h"
#include "game/battle/match/WorldMissionController.h"

#include <gtest/gtest.h>

namespace {

using Trigger = WorldMissionController::MissionTriggerEvent::TriggerType;
using Action = WorldMissionController::MissionTarget::ActionType;
using WeaponType = Weapon::WeaponType;

// A match with objectives: the zones' colliders and the objects they watch.
class MatchObjectivesTest : public testsupport::MatchTest {
protected:
    // Both pointers are filled by WithMissions and stay null in a test that calls Controller()
    // directly.
    GameController* controller = nullptr;
    WorldMissionController* missions = nullptr;

    // The scene's world object carries the objectives; it stays inactive, so only the match reads it.
    void WithMissions(const std::function<void(WorldMissionController&)>& setUp) {
        engine::Node* world = engine::Node::Create("World");
        world->SetActive(false);
        auto* worldController = world->AddComponent<WorldController>();
        missions = world->AddComponent<WorldMissionController>();
        // The objectives must be in place before Controller() below, because starting the match
        // already works on them: it marks targets and reopens completed entries.
        setUp(*missions);
        controller = Controller(false, worldController);
        // Proves that the controller found the objectives through the world object it was given.
        // ASSERT_EQ needs a function returning void, so results are handed over in the members.
        ASSERT_EQ(controller->WorldMissionController.Get(), missions);
    }
    // Every call creates a new node and collider, so two zones with the same name are still
    // different zones.
    static engine::Collider* Zone(const std::string& name) {
        return engine::Node::Create(name)->AddComponent<engine::BoxCollider>(engine::Vector3(5.0f));
    }
    // Complete keeps its default here. The trigger is returned by value, so a caller can change it
    // before storing it, as the last test does.
    static WorldMissionController::MissionTriggerEvent Watch(Trigger type, DestroybleObject* target,
                                                             engine::Collider* zone) {
        WorldMissionController::MissionTriggerEvent trigger;
        trigger.Type = type;
        trigger.Target = target;
        trigger.Trigger = zone;
        return trigger;
    }
};

// Controller() gets no world here, so there are no objectives to consult; a report in either
// direction must leave the match running.
TEST_F(MatchObjectivesTest, ASceneWithoutObjectivesIgnoresZoneReports) {
    Controller();
    MapActiveObject* player = Player();
    GameController::ObjectInWaypoint(player, Zone("Zone"), true);
    GameController::ObjectInWaypoint(player, Zone("Zone"), false);
    EXPECT_TRUE(GameController::isGame);
}

TEST_F(MatchObjectivesTest, ZonesReactOnlyToTheirObjectTheirColliderAndTheirDirection) {
    struct Case {
        Trigger type;
        bool enter;
        bool complete;
        bool matchRuns;
    };
    // Each trigger type appears with both directions. For example, DestroyBeforeEnter completes
    // and ends the match on enter = true, while enter = false leaves it open and the match
    // running. Only the end of the match is checked, not who won.
    const Case cases[] = {
        {Trigger::DestroyBeforeEnter, true, true, false}, {Trigger::DestroyBeforeEnter, false, false, true},
        {Trigger::SaveUntillEnter, true, true, false},    {Trigger::SaveUntillEnter, false, false, true},
        {Trigger::DestroyBeforeExit, false, true, false}, {Trigger::DestroyBeforeExit, true, false, true},
        {Trigger::SaveUntilExit, false, true, false},     {Trigger::SaveUntilExit, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.enter ? " enter" : " leave"));
        // The fixture resets the shared state only around the whole test, yet a row may have ended
        // its match, so each row starts from a clean state itself.
        ResetMatch();
        MapActiveObject* truck = Object("Truck", Kind::Vechicle, Faction::Friend);
        engine::Collider* zone = Zone("Zone");
        WithMissions([&](WorldMissionController& m) { m.MissionTriggers = {Watch(c.type, truck, zone)}; });
        // Another object, and another collider, change nothing.
        GameController::ObjectInWaypoint(Player(), zone, c.enter);
        GameController::ObjectInWaypoint(truck, Zone("Elsewhere"), c.enter);
        EXPECT_FALSE(missions->MissionTriggers[0].Complete);
        EXPECT_TRUE(GameController::isGame);

        // Now object, collider and trigger all fit, so the direction alone decides. This is the
        // only trigger and there are no targets, so completing it also ends the match.
        GameController::ObjectInWaypoint(truck, zone, c.enter);
        EXPECT_EQ(missions->MissionTriggers[0].Complete, c.complete);
        EXPECT_EQ(GameController::isGame, c.matchRuns);
        Frames(1);
    }
}

// Three conditions are met one at a time: the truck reaches the depot, the tower falls, the jeep
// leaves the harbour. The match may stop only after the third.
TEST_F(MatchObjectivesTest, ASaveZoneWinsOnlyWhenNoTargetToDestroyAndNoOtherSaveZoneIsLeft) {
    MapActiveObject* tower = Object("Tower", Kind::Building, Faction::Enemy);
    MapActiveObject* truck = Object("Truck", Kind::Vechicle, Faction::Friend);
    MapActiveObject* jeep = Object("Jeep", Kind::Vechicle, Faction::Friend);
    engine::Collider* depot = Zone("Depot");
    engine::Collider* harbour = Zone("Harbour");
    WithMissions([&](WorldMissionController& m) {
        m.Targets.resize(1);
        m.Targets[0].TargetAction = Action::Destroy;
        m.Targets[0].Target = {tower};
        m.MissionTriggers = {Watch(Trigger::SaveUntillEnter, truck, depot),
                             Watch(Trigger::SaveUntilExit, jeep, harbour)};
    });
    // The flag was not set by the test; starting the match marks the objects listed as targets.
    EXPECT_TRUE(tower->isTarget);

    GameController::ObjectInWaypoint(truck, depot, true);
    EXPECT_TRUE(GameController::isGame) << "the tower still stands";
    // Object() gives 100 health, so a hit of 1000 destroys the tower in one go.
    tower->Hit(1000.0f, tower->position(), engine::Vec3::Zero, nullptr, WeaponType::Maingun, false);
    controller->CheckWon();
    EXPECT_TRUE(GameController::isGame) << "the jeep has not left the harbour";
    // The harbour zone is of the SaveUntilExit type, so leaving (false) is what completes it.
    // Nothing is left open after that, and the report itself ends the match without another
    // CheckWon.
    GameController::ObjectInWaypoint(jeep, harbour, false);
    EXPECT_FALSE(GameController::isGame);
}

// The primary target is to be saved, and the two secondary ones pay 30 and 50 money, so the sum
// gained shows which of them paid and how often.
TEST_F(MatchObjectivesTest, LosingATargetToSaveEndsTheMatchAndSecondaryTargetsPayOnce) {
    MapActiveObject* convoy = Object("Convoy", Kind::Vechicle, Faction::Friend);
    MapActiveObject* radar = Object("Radar", Kind::Building, Faction::Enemy);
    MapActiveObject* bunker = Object("Bunker", Kind::Building, Faction::Enemy);
    WithMissions([&](WorldMissionController& m) {
        m.Targets.resize(1);
        m.Targets[0].TargetAction = Action::Save;
        m.Targets[0].Target = {convoy};
        m.SecondaryTargets.resize(2);
        m.SecondaryTargets[0].Target = {radar};
        m.SecondaryTargets[0].Rewards = {{PlayerInfo::Param::Money, 30.0f}};
        m.SecondaryTargets[1].Target = {bunker};
        m.SecondaryTargets[1].Rewards = {{PlayerInfo::Param::Money, 50.0f}};
        // A zone still open keeps CheckWon from stopping the match.
        m.MissionTriggers = {Watch(Trigger::SaveUntillEnter, convoy, Zone("Depot"))};
    });
    int progress = 0;
    missions->OnMissionProgress.AddListener([&](WorldMissionController::MissionTarget*) { ++progress; });
    // The radar belongs to an objective and raises the progress event; the player's object belongs
    // to none and does not, so the count stops at 1.
    missions->MissionStateChange(radar);
    missions->MissionStateChange(Player());
    EXPECT_EQ(progress, 1);

    radar->Hit(1000.0f, radar->position(), engine::Vec3::Zero, nullptr, WeaponType::Maingun, false);
    // The second check of the same destroyed radar must not pay again. A gain of exactly 30 rules
    // out both a double payment (60) and the bunker's reward (80).
    controller->CheckTargets(radar);
    controller->CheckTargets(radar);
    EXPECT_TRUE(missions->SecondaryTargets[0].Completed);
    EXPECT_FALSE(missions->SecondaryTargets[1].Completed);
    EXPECT_EQ(Match(Stat::MoneyGain), 30.0f);
    EXPECT_TRUE(GameController::isGame);

    // The convoy is the target to save, so its loss ends the match although its zone is still
    // open.
    convoy->Hit(1000.0f, convoy->position(), engine::Vec3::Zero, nullptr, WeaponType::Maingun, false);
    controller->CheckTargets(convoy);
    EXPECT_FALSE(GameController::isGame);
}

TEST_F(MatchObjectivesTest, AnotherMatchStartsWithEveryObjectiveOpenAgain) {
    engine::Collider* depot = Zone("Depot");
    MapActiveObject* truck = Object("Truck", Kind::Vechicle, Faction::Friend);
    WithMissions([&](WorldMissionController& m) {
        m.SecondaryTargets.resize(1);
        // Both flags are preset as a finished match would leave them. WithMissions then starts a
        // match on the same data, which has to clear them.
        m.SecondaryTargets[0].Completed = true;
        WorldMissionController::MissionTriggerEvent done = Watch(Trigger::SaveUntillEnter, truck, depot);
        done.Complete = true;
        m.MissionTriggers = {done};
    });
    EXPECT_FALSE(missions->SecondaryTargets[0].Completed);
    EXPECT_FALSE(missions->MissionTriggers[0].Complete);
}

}  // namespace
