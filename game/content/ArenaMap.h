#pragma once

#include "engine/core/Math.h"
#include "game/battle/world/pools/CollectableItem.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvalde::Content {

// A battle arena's layout as its map file ("maps/<LevelName>.json") describes it, checked field by field so that a
// broken file is refused with the file and the field named, before any of the scene is built.
struct ArenaMap {
    // A box of static geometry: centre, full size and rotation in degrees.
    struct Block {
        engine::Vector3 at{0.0f};
        engine::Vector3 size{1.0f};
        engine::Vector3 angles{0.0f};
    };
    // A template placed at a point, turned about the vertical axis.
    struct Placement {
        engine::Vector3 at{0.0f};
        float yaw = 0.0f;
    };
    struct PickUp {
        CollectableItem::CollectableType type = CollectableItem::CollectableType::Money;
        engine::Vector3 at{0.0f};
        float value = 0.0f;
    };
    // The timed pick-up spawner: parallel lists of kinds, weights and values, and where drops may fall.
    struct Drop {
        std::vector<CollectableItem::CollectableType> types;
        std::vector<float> chances;
        std::vector<float> values;
        std::vector<engine::Vector3> points;
    };

    // The training ground's own places: its three waypoints, its two targets and where they stand to be sniped.
    struct Training {
        std::vector<engine::Vector3> waypoints;
        std::vector<Placement> targets;
        std::vector<Placement> sniperPositions;
    };

    std::string file;
    std::vector<Block> ground;
    std::vector<Block> cover;
    std::vector<Placement> buildings;
    std::vector<Placement> turrets;
    std::vector<engine::Vector3> trees;
    std::vector<engine::Vector3> collisionTrees;
    std::vector<engine::Vector3> vehicleRoute;
    std::vector<PickUp> pickUps;
    Drop drop;
    std::vector<engine::Vector3> spawns;
    // Empty on a deathmatch map; a team battle needs it.
    std::vector<engine::Vector3> spawnsSecondTeam;
    engine::Vector3 center{0.0f};
    std::vector<engine::Vector3> roundBig;
    std::vector<engine::Vector3> roundSmall;
    std::vector<engine::Vector3> otherPoints;
    engine::Vector3 start{0.0f};
    engine::Vector3 camera{0.0f};
    engine::Vector3 lightAngles{50.0f, 30.0f, 0.0f};
    float lightIntensity = 1.0f;
    engine::Color groundColor{0.6f, 0.6f, 0.55f, 1.0f};
    engine::Color coverColor{0.45f, 0.45f, 0.45f, 1.0f};
    // Only the training ground's map has it.
    std::optional<Training> training;

    // The map or, in `error`, "<file>: <field>: <what is wrong>". A team map must have a second spawn set.
    static std::optional<ArenaMap> Parse(const nlohmann::json& json, const std::string& file, bool team,
                                         std::string& error);
    // Reads "maps/<levelName>.json" from the assets.
    static std::optional<ArenaMap> Load(std::string_view levelName, bool team, std::string& error);

    // Whether a point stands on (or up to a tank's height above) the top of one of the ground blocks.
    bool OnGround(const engine::Vector3& point) const;
};

}  // namespace Korvalde::Content
