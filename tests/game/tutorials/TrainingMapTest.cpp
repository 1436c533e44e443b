// The training ground's map file: the shipped one is whole, and a broken training section is refused by name.
#include "GameDataFixture.h"

#include "game/content/ArenaMap.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using Korvalde::Content::ArenaMap;

// Checks the training section of the Tutorial map from both sides. The map loaded by name must
// carry the expected counts and distances, while copies of its JSON with one field altered must
// fail to parse with an exact message. The copies take their unaltered fields from the loaded
// JSON, so moving a waypoint or target in the map leaves the failing cases intact.
class TrainingMapTest : public testsupport::GameDataTest {};

TEST_F(TrainingMapTest, TheShippedTrainingGroundHasItsWaypointsTargetsAndSniperPositions) {
    std::string error;
    const auto map = ArenaMap::Load("Tutorial", false, error);
    ASSERT_TRUE(map) << error;
    ASSERT_TRUE(map->training);
    EXPECT_EQ(map->training->waypoints.size(), 3u);
    EXPECT_EQ(map->training->targets.size(), 2u);
    EXPECT_EQ(map->training->sniperPositions.size(), 2u);
    // The sniping is done from afar, the first lesson close by.
    const float sniping = glm::distance(map->training->sniperPositions[0].at, map->training->waypoints[2]);
    EXPECT_GT(sniping, 80.0f);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_LT(glm::distance(map->training->waypoints[i], map->training->waypoints[i - 1]), 40.0f);
}

TEST_F(TrainingMapTest, ABrokenTrainingSectionIsRefusedNamingTheField) {
    std::string error;
    auto json = *Rt().FindService<engine::Resources>()->LoadJson("maps/Tutorial");
    struct Case {
        const char* what;
        nlohmann::json training;
        const char* error;
    };
    // Two of the three fields stay as loaded, so the altered one is the only cause of refusal. In
    // the last case targets is missing as well as target being unknown, and the unknown name is
    // what must be reported.
    const Case cases[] = {
        {"two waypoints",
         {{"waypoints", {{0, 0, 20}, {0, 0, 40}}},
          {"targets", json["training"]["targets"]},
          {"sniperPositions", json["training"]["sniperPositions"]}},
         "Tutorial.json: training.waypoints: expected 3 entries"},
        {"a target off the ground",
         {{"waypoints", json["training"]["waypoints"]},
          {"targets", {{{"at", {0, 0, 500}}}, {{"at", {0, 0, 80}}}}},
          {"sniperPositions", json["training"]["sniperPositions"]}},
         "Tutorial.json: training.targets[0]: not on the ground"},
        {"a misspelt field",
         {{"waypoints", json["training"]["waypoints"]},
          {"target", json["training"]["targets"]},
          {"sniperPositions", json["training"]["sniperPositions"]}},
         "Tutorial.json: training.target: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json broken = json;
        broken["training"] = c.training;
        // The same error string serves all cases, so Parse has to replace the previous message
        // when it fails.
        EXPECT_FALSE(ArenaMap::Parse(broken, "Tutorial.json", false, error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
