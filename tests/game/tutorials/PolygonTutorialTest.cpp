// The training ground's eight steps on the real scene: the tank's position, the targets' deaths with and without
// the binoculars, and what each step leaves on screen and in the store.
#include "TrainingGroundFixture.h"

#include "engine/core/Find.h"
#include "engine/render/Renderer.h"
#include "game/battle/display/FightInput.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/world/mapobjects/Tree.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/tutorials/PolygonTutorialTargetArrow.h"

#include <cmath>

namespace training {
namespace {

// The ToStep helpers form a chain, each starting from an unopened scene and walking through the
// earlier steps, so a test calls just one of them. A failed ASSERT inside a helper returns from
// that helper only; when several failures are logged, the first one is the cause.
class PolygonTutorialTest : public TrainingGroundTest {
protected:
    void ToStep1() {
        ASSERT_TRUE(Open());
        ASSERT_EQ(Step(), 0);
        ASSERT_TRUE(FightInput::ClickButton("BaseControlMessage"));
        ASSERT_TRUE(RunUntilStep(1, 2.0f));
    }
    // Standing at the waypoints in their order takes the step from 1 through 2 and 3 to 4. The
    // change from 4 to 5 needs no further action, only time.
    void ToStep5() {
        ToStep1();
        for (RadarImpulse* waypoint :
             {Tutorial().FirstWaypoint.Get(), Tutorial().SecondWaypoint.Get(), Tutorial().ThirdWaypoint.Get()})
            PutPlayerAt(waypoint->GetNode()->Position());
        ASSERT_EQ(Step(), 4);
        ASSERT_TRUE(RunUntilStep(5, 3.0f));
    }
    // The false marks a kill made without the binoculars, which is enough in step 5. Both targets
    // must fall before step 6 comes.
    void ToStep6() {
        ToStep5();
        Kill(Target(0), false);
        Kill(Target(1), false);
        ASSERT_TRUE(RunUntilStep(6, 4.0f));
    }
    // A null button counts as not shown, so an EXPECT_FALSE on it also passes when the display has
    // no such button. Only the node's own active flag is read, not that of its parents.
    static bool ShownButton(engine::Component* button) { return button && button->GetNode()->ActiveSelf(); }
    static FightUI::FightUI& Display() { return *WorldController::FightUi; }
    // Keeps the arrow's own order, so comparing with a one-element vector checks both which node
    // is pointed at and that no other is left.
    static std::vector<engine::Node*> ArrowTargets() {
        std::vector<engine::Node*> targets;
        for (const auto& info : Tutorial().TargetArrow->targets)
            targets.push_back(info.Target.Get());
        return targets;
    }
};

TEST_F(PolygonTutorialTest, ANewPlayerFirstReadsTheExplanationWithTheGunsHidden) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(PolygonTutorial::isActive);
    EXPECT_EQ(Step(), 0);
    EXPECT_FALSE(ShownButton(Display().MachinegunShot.Get()));
    EXPECT_FALSE(ShownButton(Display().SpecialShot.Get()));
    EXPECT_FALSE(ShownButton(Display().BinocularsButton.Get()));
    EXPECT_FALSE(ShownButton(Display().PauseButton.Get()));
    EXPECT_FALSE(Target(0)->GetNode()->ActiveSelf()) << "the targets wait hidden";
    EXPECT_FALSE(Target(0)->isActive());
    EXPECT_EQ(Target(0)->MyFaction, DestroybleObject::Faction::None);
    // A second of real time into the training, the graphics did not crash the device.
    Korvalde::SavePrefs::SetInt("FirstLaunchGraphic_fail", 1, false);
    // The default of 1 makes a missing key read as still failed, so the wait ends only when a 0
    // has really been stored.
    ASSERT_TRUE(RunUntil([] { return Korvalde::SavePrefs::GetInt("FirstLaunchGraphic_fail", 1, false) == 0; }, 1.5f));
    // The explanation stays until it is tapped away.
    RunUntil([] { return false; }, 3.0f);
    // Time alone must not advance step 0; the click below is what does it.
    EXPECT_EQ(Step(), 0);
    ASSERT_TRUE(FightInput::ClickButton("BaseControlMessage"));
    ASSERT_TRUE(RunUntilStep(1, 2.0f));
    EXPECT_EQ(Counter(), "0/3");
    EXPECT_EQ(Note(), Localizator::s("reach_point"));
}

TEST_F(PolygonTutorialTest, EachWaypointCountsWithinFiveMetresAndLightsTheNext) {
    ToStep1();
    struct Case {
        RadarImpulse* waypoint;
        RadarImpulse* next;
        int32_t stepAfter;
        const char* counter;
    };
    PolygonTutorial& t = Tutorial();
    const Case cases[] = {{t.FirstWaypoint.Get(), t.SecondWaypoint.Get(), 2, "1/3"},
                          {t.SecondWaypoint.Get(), t.ThirdWaypoint.Get(), 3, "2/3"},
                          {t.ThirdWaypoint.Get(), nullptr, 4, "3/3"}};
    // The order of the cases matters: each pass relies on the one before having lit its waypoint,
    // and on the step it left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        ASSERT_TRUE(c.waypoint->GetNode()->ActiveSelf());
        EXPECT_EQ(ArrowTargets(), std::vector<engine::Node*>{c.waypoint->GetNode()});
        // The two offsets lie on either side of the five metre limit. For the first waypoint, 5.6
        // metres leaves the step at 2 - 1 = 1, and 4.0 metres raises it to 2 and the counter to
        // 1/3.
        PutPlayerAt(c.waypoint->GetNode()->Position() + engine::Vector3(5.6f, 0.0f, 0.0f));
        EXPECT_EQ(Step(), c.stepAfter - 1) << "a little more than five metres away is not there yet";
        PutPlayerAt(c.waypoint->GetNode()->Position() + engine::Vector3(4.0f, 0.0f, 0.0f));
        EXPECT_EQ(Step(), c.stepAfter);
        EXPECT_EQ(Counter(), c.counter);
        EXPECT_FALSE(c.waypoint->GetNode()->ActiveSelf());
        if (c.next) {
            EXPECT_TRUE(c.next->GetNode()->ActiveSelf());
        }
    }
    EXPECT_FALSE(t.TargetArrow->GetNode()->ActiveSelf());
    EXPECT_EQ(Note(), Localizator::s("good_job"));
    // The task panel goes a second later, and its hide begins the shooting.
    ASSERT_TRUE(RunUntilStep(5, 3.0f));
    EXPECT_TRUE(ShownButton(Display().MachinegunShot.Get()));
    EXPECT_TRUE(ShownButton(Display().SpecialShot.Get()));
    EXPECT_FALSE(ShownButton(Display().BinocularsButton.Get()));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Target(i)->GetNode()->ActiveSelf());
        EXPECT_TRUE(Target(i)->isActive());
    }
    EXPECT_EQ(Counter(), "0/2");
}

TEST_F(PolygonTutorialTest, TheFirstKillMovesTheArrowToTheOtherTargetAndTheSecondBeginsTheSniping) {
    ToStep5();
    EXPECT_EQ(ArrowTargets().size(), 2u);
    Kill(Target(0), false);
    EXPECT_EQ(Counter(), "1/2");
    EXPECT_EQ(ArrowTargets(), std::vector<engine::Node*>{Target(1)->GetNode()});
    Kill(Target(1), false);
    EXPECT_EQ(Counter(), "2/2");
    EXPECT_EQ(Note(), Localizator::s("good_job"));
    EXPECT_FALSE(Tutorial().TargetArrow->GetNode()->ActiveSelf());
    // Two seconds of real time, then the panel's hide.
    RunUntil([] { return false; }, 1.8f);
    // After 1.8 seconds the two second wait is still running, so the step must not have moved yet;
    // a shorter delay in the tutorial would fail here.
    EXPECT_EQ(Step(), 5);
    ASSERT_TRUE(RunUntilStep(6, 2.0f));
    EXPECT_TRUE(ShownButton(Display().BinocularsButton.Get()));
    EXPECT_TRUE(Tutorial().EllipseSmallButtonWave->IsShown());
    const engine::Node* positions[] = {Tutorial().SniperPosition0.Get(), Tutorial().SniperPosition1.Get()};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Target(i)->isActive()) << "standing again";
        // Each target is matched with the sniper position of the same index, so swapped places
        // would fail too. The metre of tolerance leaves room for a target to settle on the ground.
        EXPECT_LT(glm::distance(Target(i)->position(), positions[i]->Position()), 1.0f);
    }
    EXPECT_EQ(Counter(), "0/2");
    // The two kills of step 5 must not carry over into the sniper count.
    EXPECT_EQ(Tutorial().SniperKills(), 0);
}

TEST_F(PolygonTutorialTest, OnlySniperKillsOfTheTargetsCountAndAPlainKillComesBackUprightWhereItDied) {
    ToStep6();
    // Tipped over by the shot that kills it.
    MapActiveObject* target = Target(0);
    // Three different angles are set before the kill, so the checks after the return can tell them
    // apart: 25 and 40 must become 0, while the heading of 130 stays.
    target->GetNode()->SetRotation(engine::Quat::Euler(25.0f, 130.0f, 40.0f));
    const engine::Vector3 diedAt = target->GetNode()->Position();
    Kill(target, false);
    EXPECT_EQ(Note(), Localizator::s("PilygonTutorial_message6"));
    EXPECT_EQ(Tutorial().SniperKills(), 0);
    // The same target has to be standing again before it can be killed through the binoculars
    // further down.
    ASSERT_TRUE(RunUntil([target] { return target->isActive(); }, 2.5f));
    EXPECT_LT(glm::distance(target->GetNode()->Position(), diedAt), 0.5f);
    const engine::Vector3 angles = target->GetNode()->EulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 0.5f);
    EXPECT_NEAR(angles.z, 0.0f, 0.5f);
    EXPECT_NEAR(angles.y, 130.0f, 0.5f) << "the heading is kept";

    // A tree taken down through the binoculars teaches nothing.
    ASSERT_FALSE(WorldController::TreeList.empty());
    // The handler is called directly with true, as for a binocular kill, so the tree being no
    // training target is the only reason left for the count to stay at 0.
    Tutorial().OnTargetDestroy(WorldController::TreeList.front().Get(), true);
    EXPECT_EQ(Tutorial().SniperKills(), 0);

    Kill(Target(0), true);
    EXPECT_EQ(Tutorial().SniperKills(), 1);
    EXPECT_EQ(Counter(), "1/2");
    // Experience is raised to 40 before the last kill, so the 0 read at step 7 proves a reset and
    // not merely an untouched value.
    PlayerInfo::Set(PlayerInfo::Param::Experience, 40.0f);
    Kill(Target(1), true);
    EXPECT_EQ(Counter(), "2/2");
    ASSERT_TRUE(RunUntilStep(7, 4.0f));
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Experience), 0.0f);
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", 0, false), 7);
    EXPECT_TRUE(Tutorial().MissionCompete->IsShown());
    // Five seconds of real time later the hangar loads.
    ASSERT_TRUE(RunUntil([] { return StaticData::CurrentScene == "Hungar"; }, 6.0f));
}

TEST_F(PolygonTutorialTest, ThePlayersDeathStartsTheTrainingOverAndKeepsTheStore) {
    ToStep5();
    Korvalde::SavePrefs::SetInt("LastMission", 3, false);
    // The id is taken before the death because the scene name stays the same; only a different
    // instance id shows that the training was really built anew.
    const int32_t before = Tutorial().GetInstanceID();
    Kill(Player(), false);
    // The check of instantiate comes first because Tutorial() needs a living instance, and there
    // may be none while the scene is being replaced.
    ASSERT_TRUE(
        RunUntil([before] { return PolygonTutorial::instantiate && Tutorial().GetInstanceID() != before; }, 5.0f));
    ASSERT_TRUE(RunUntilStep(0, 2.0f));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Tutorial");
    // The two defaults differ from the expected values, so both keys must really be in the store:
    // step 0 for the training and the 3 put there before the death.
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("HungarTutorial", -1, false), 0);
    EXPECT_EQ(Korvalde::SavePrefs::GetInt("LastMission", 0, false), 3);
}

TEST_F(PolygonTutorialTest, TheArrowHidesItsPointerWhileATargetIsOnScreen) {
    ToStep5();
    PolygonTutorialTargetArrow& arrow = *Tutorial().TargetArrow;
    // The targets stand ahead of the start: the camera behind the tank sees them.
    Player()->GetNode()->SetPositionAndRotation({0.0f, 0.5f, 40.0f}, engine::Quat::Identity());
    RunUntil([] { return false; }, 1.0f);
    EXPECT_FALSE(arrow.image->Enabled());
    // Same place, turned half round: the targets that were ahead along +z are now behind the
    // camera, so only the heading can have brought the pointer back.
    Player()->GetNode()->SetPositionAndRotation({0.0f, 0.5f, 40.0f}, engine::Quat::Euler(0.0f, 180.0f, 0.0f));
    ASSERT_TRUE(RunUntil([&arrow] { return arrow.image->Enabled(); }, 4.0f)) << "turned away, the arrow shows";
    const engine::Vector3 pointing = arrow.arrow->Forward();
    // For a unit vector, z above 0.5 means within 60 degrees of +z, so the exact direction to
    // either target is not demanded.
    EXPECT_GT(pointing.z, 0.5f) << "toward the targets behind the tank";
}

TEST_F(PolygonTutorialTest, APlayerPastTheTrainingGroundIsNotTrainedAgain) {
    // 7 is the step the training stores when it is finished, so the scene still loads but no
    // tutorial may register itself.
    Korvalde::SavePrefs::SetInt("HungarTutorial", 7, false);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Tutorial"));
    Frame();
    EXPECT_FALSE(PolygonTutorial::isActive);
    EXPECT_FALSE(PolygonTutorial::instantiate);
}

}  // namespace
}  // namespace training
