// The mission objectives display and the radar strip: their texts and the markers' placement. Nothing in the
// battle creates them yet, so they are tested on their own.
#include "ResultWindowFixture.h"

#include "engine/ui/Text.h"
#include "game/battle/display/MissionInfoPanel.h"
#include "game/battle/display/RadarPanel.h"
#include "game/battle/display/TargetMessageController.h"
#include "game/battle/display/TargetMessageReward.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Action = WorldMissionController::MissionTarget::ActionType;

// Builds a small mission with known counts, so that the list, the messages and the colours can be
// checked against the same targets.
class ObjectivesDisplayTest : public testsupport::ResultWindowTest {
protected:
    // Sets the Name field as well, since the message heads are expected to carry it, as in "TowerA
    // 1/2".
    static engine::Ref<MapActiveObject> Named(const std::string& name, Kind kind, Faction faction) {
        MapActiveObject* object = Object(name, kind, faction);
        object->Name = name;
        return engine::Ref<MapActiveObject>(object);
    }
    // Two primary targets (two towers to destroy, one of them down; a convoy to keep alive) and one secondary.
    WorldMissionController& Mission() {
        // The returned reference is to a component on its own node, so it stays usable after this
        // method returns.
        auto* mission = engine::Node::Create("Mission")->AddComponent<WorldMissionController>();
        WorldMissionController::MissionTarget towers;
        towers.Description = "Destroyed";
        towers.Target = {Named("TowerA", Kind::Building, Faction::Enemy),
                         Named("TowerB", Kind::Building, Faction::Enemy)};
        // Hiding the first tower is what makes it count as destroyed, giving 1/2 for this target.
        towers.Target[0]->Hide();
        WorldMissionController::MissionTarget convoy;
        convoy.Description = "Destroyed";
        // The other two targets keep the default action; this is the one that has to survive.
        convoy.TargetAction = Action::Save;
        convoy.Target = {Named("Convoy", Kind::Vechicle, Faction::Friend)};
        WorldMissionController::MissionTarget depot;
        depot.Description = "Destroyed";
        depot.Target = {Named("Depot", Kind::Building, Faction::Enemy)};
        // The targets are copied in, so they must be filled before this point; later changes to
        // the locals would not reach the mission.
        mission->Targets = {towers, convoy};
        mission->SecondaryTargets = {depot};
        return *mission;
    }
};

TEST_F(ObjectivesDisplayTest, TheObjectivesListCountsDestroyedObjectsUnderTheirHeaders) {
    const WorldMissionController& mission = Mission();
    using Point = MissionInfoPanel::Point;
    // The comparison covers order as well as text: each header comes before its own targets. The
    // open destroy target is red, the convoy to keep alive green and the secondary target orange.
    // The convoy line still counts losses, hence 0/1 while it is intact.
    const std::vector<MissionInfoPanel::Line> expected{{"PRIMARY TARGETS", Point::None},
                                                       {"Destroyed: 1/2", Point::Red},
                                                       {"Destroyed: 0/1", Point::Green},
                                                       {"SECONDARY TARGETS", Point::None},
                                                       {"Destroyed: 0/1", Point::Orange}};
    EXPECT_EQ(MissionInfoPanel::Lines(mission), expected);
}

TEST_F(ObjectivesDisplayTest, MessagesCountByTheTargetsActionAndNameOtherObjectsPlainly) {
    WorldMissionController& mission = Mission();
    auto* messages = engine::Node::Create("Messages")->AddComponent<FightUI::TargetMessageController>();
    messages->Init(&mission);
    // The message is looked up from the object alone: the controller finds the target that holds
    // it and takes the count and the colour from there.
    const auto destroyed = messages->DestroyedText(*mission.Targets[0].Target[0]);
    EXPECT_EQ(destroyed.head, "TowerA 1/2");
    EXPECT_EQ(destroyed.color, messages->TargetColor);
    EXPECT_EQ(messages->DestroyedText(*mission.Targets[1].Target[0]).color, messages->FriendlyColor);
    EXPECT_EQ(messages->DestroyedText(*mission.SecondaryTargets[0].Target[0]).color, messages->SecondaryColor);
    // A kept-alive target counts the survivors.
    EXPECT_EQ(FightUI::TargetMessageController::Count(mission.Targets[1]), 1);
    // The shed belongs to no target of the mission, so its message has neither a name nor a count.
    MapActiveObject* other = Object("Shed", Kind::Building, Faction::Enemy);
    EXPECT_EQ(messages->DestroyedText(*other).head, "OBJECT DESTROYED");
    const auto progress = messages->TargetText(mission.Targets[0]);
    EXPECT_EQ(progress.head, "OBJECTIVE COMPLETE");
    // The message puts a space between description and count, where the list puts a colon.
    EXPECT_EQ(progress.body, "Destroyed 1/2");
    // Only mission targets queue a message; the player's own tank is ignored.
    messages->ShowDestroyed(Player());
    messages->ShowDestroyed(other);
    EXPECT_EQ(messages->QueueCount(), 0u);
}

TEST_F(ObjectivesDisplayTest, RewardLabelsShrinkWithDistanceWithinTheirBounds) {
    EXPECT_FLOAT_EQ(FightUI::TargetMessageReward::ScaleFor(0.0f), 1.0f);
    // Half the way from 1 down to 0.7. At that rate, 0.15 for each 500 units, a distance of 5000
    // would give -0.5, so the last case shows the lower bound holding.
    EXPECT_FLOAT_EQ(FightUI::TargetMessageReward::ScaleFor(500.0f), 0.85f);
    EXPECT_FLOAT_EQ(FightUI::TargetMessageReward::ScaleFor(5000.0f), 0.7f);
}

TEST_F(ObjectivesDisplayTest, RadarMarkersLieByBearingAndStopAtTheStripsEdge) {
    const engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    // The right axis is needed for the sign, because the angle from forward alone does not tell
    // left from right.
    const engine::Vector3 right{1.0f, 0.0f, 0.0f};
    // Turns a bearing into a point one unit away: 0 degrees lies on +z, straight ahead, and 90
    // degrees on +x, to the right.
    auto at = [](float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        return engine::Vector3{std::sin(r), 0.0f, std::cos(r)};
    };
    struct Case {
        float bearing;
        float x;
    };
    // 70 degrees of half-view on a strip 400 wide: right is positive, left negative, beyond the view at the edge.
    for (const Case c : {Case{0.0f, 0.0f}, Case{35.0f, 100.0f}, Case{-35.0f, -100.0f}, Case{70.0f, 200.0f},
                         Case{120.0f, 200.0f}, Case{-150.0f, -200.0f}}) {
        SCOPED_TRACE(c.bearing);
        // The position is the bearing's share of the half-view times half the strip: 35 / 70 * 200
        // = 100. For 120 degrees that would be about 343, so the marker is held at 200. The
        // tolerance absorbs the rounding of the sine, cosine and degree conversion.
        EXPECT_NEAR(RadarPanel::MarkerX(forward, right, at(c.bearing), 70.0f, 200.0f), c.x, 0.05f);
    }
}

}  // namespace
