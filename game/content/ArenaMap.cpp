/*
 * Turns a map's JSON into an ArenaMap, or into a line of error text naming the field at fault.
 * Load finds the JSON and hands it to Parse, which runs Read; Read goes through small readers that
 * check shape and range and carry the dotted path of the field they stand on. The first failed
 * check throws a FieldError, so one problem is reported per attempt and no half-built map gets
 * out. Ground blocks are read before the standing checks, because OnGround measures points against
 * them.
 */
#include "game/content/ArenaMap.h"

#include "engine/data/Resources.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace Korvalde::Content {

namespace {

using engine::Vector3;
using nlohmann::json;

// Carries the path of the field that failed up to Parse, which turns it into the error text.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Indices count from zero, as in the JSON: the third spawn is "spawns[2]".
std::string At(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// An empty path means the top level, so "spawns" stays bare while "drop" and "types" give
// "drop.types".
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// Being noreturn, it lets callers use a value right after a failed check, and lets a function end
// on it without a return.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw FieldError(path + ": " + what);
}

// A misspelt field would otherwise be dropped without a word, and the map built without it.
void OnlyKnown(const json& object, const std::string& path, std::initializer_list<std::string_view> keys) {
    // The value must already be known to be an object: key() on any other kind throws the JSON
    // library's own error, which is not a FieldError.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) Fail(Join(path, it.key()), "unknown field");
}

// Null when absent and not required.
const json* Member(const json& object, const std::string& path, const char* key, bool required) {
    // This check also covers the readers that call Member on a list entry before anything else.
    if (!object.is_object()) Fail(path, "expected an object");
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fail(Join(path, key), "missing");
        return nullptr;
    }
    // Points into the caller's JSON, so it is valid only while that document lives unchanged.
    return &*it;
}

float Number(const json& j, const std::string& path) {
    if (!j.is_number()) Fail(path, "expected a number");
    const float value = j.get<float>();
    // A number can be valid JSON and still be too large for a float: 1e39 becomes infinity and is
    // refused here.
    if (!std::isfinite(value)) Fail(path, "expected a finite number");
    return value;
}

Vector3 Vec(const json& j, const std::string& path) {
    // The size is tested before the elements are indexed, and a fourth number is refused rather
    // than ignored.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        Fail(path, "expected three numbers");
    return {Number(j[0], path), Number(j[1], path), Number(j[2], path)};
}

const json& Array(const json& j, const std::string& path) {
    if (!j.is_array()) Fail(path, "expected a list");
    return j;
}

// An absent optional list returns empty before the nonEmpty test, which therefore judges only a
// list that is present.
std::vector<Vector3> Points(const json& object, const std::string& path, const char* key, bool required,
                            bool nonEmpty) {
    std::vector<Vector3> points;
    const json* list = Member(object, path, key, required);
    if (!list) return points;
    const std::string field = Join(path, key);
    // Array sits in the loop condition, so the type is checked before the first index, even when
    // the list has no entries.
    for (size_t i = 0; i < Array(*list, field).size(); ++i)
        points.push_back(Vec((*list)[i], At(field, i)));
    if (nonEmpty && points.empty()) Fail(field, "empty point set");
    return points;
}

// Channels are fractions, not bytes: 0.5 is accepted and 128 is refused. Alpha is fixed at 1.
engine::Color Colour(const json& j, const std::string& path) {
    const Vector3 c = Vec(j, path);
    for (float channel : {c.x, c.y, c.z})
        if (channel < 0.0f || channel > 1.0f) Fail(path, "colour channels lie in [0, 1]");
    return {c.x, c.y, c.z, 1.0f};
}

std::vector<ArenaMap::Block> Blocks(const json& object, const char* key, bool nonEmpty) {
    std::vector<ArenaMap::Block> blocks;
    const json& list = Array(*Member(object, "", key, true), key);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = At(key, i);
        ArenaMap::Block block;
        // Reading "at" first proves that the entry is an object, which OnlyKnown on the next line
        // relies on. The other list readers keep the same order.
        block.at = Vec(*Member(list[i], path, "at", true), Join(path, "at"));
        OnlyKnown(list[i], path, {"at", "size", "angles"});
        block.size = Vec(*Member(list[i], path, "size", true), Join(path, "size"));
        // OnGround uses half of each size as a reach from the centre, so a negative size would
        // make a block that contains no point.
        if (block.size.x <= 0.0f || block.size.y <= 0.0f || block.size.z <= 0.0f)
            Fail(Join(path, "size"), "expected three positive numbers");
        if (const json* angles = Member(list[i], path, "angles", false))
            block.angles = Vec(*angles, Join(path, "angles"));
        blocks.push_back(block);
    }
    if (nonEmpty && blocks.empty()) Fail(key, "expected at least one block");
    return blocks;
}

// The parent only extends the error path: "turrets" alone gives "turrets[0]", and "targets" under
// "training" gives "training.targets[0]".
std::vector<ArenaMap::Placement> Placements(const json& object, const char* key, const std::string& parent = "") {
    std::vector<ArenaMap::Placement> placements;
    const std::string field = Join(parent, key);
    const json& list = Array(*Member(object, parent, key, true), field);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = At(field, i);
        ArenaMap::Placement placement;
        placement.at = Vec(*Member(list[i], path, "at", true), Join(path, "at"));
        OnlyKnown(list[i], path, {"at", "yaw"});
        if (const json* yaw = Member(list[i], path, "yaw", false)) placement.yaw = Number(*yaw, Join(path, "yaw"));
        placements.push_back(placement);
    }
    return placements;
}

// Names match exactly, including case, so "money" is refused; a number is refused as well.
CollectableItem::CollectableType PickUpType(const json& j, const std::string& path) {
    static const std::pair<const char*, CollectableItem::CollectableType> kNames[] = {
        {"Money", CollectableItem::CollectableType::Money},
        {"Health", CollectableItem::CollectableType::Health},
        {"Diamond", CollectableItem::CollectableType::Diamond},
        {"Fuel", CollectableItem::CollectableType::Fuel}};
    if (j.is_string())
        for (const auto& [name, type] : kNames)
            if (j.get<std::string>() == name) return type;
    Fail(path, "expected one of Money, Health, Diamond, Fuel");
}

std::vector<ArenaMap::PickUp> PickUps(const json& object) {
    std::vector<ArenaMap::PickUp> items;
    const json& list = Array(*Member(object, "", "pickUps", true), "pickUps");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = At("pickUps", i);
        ArenaMap::PickUp item;
        item.type = PickUpType(*Member(list[i], path, "type", true), Join(path, "type"));
        OnlyKnown(list[i], path, {"type", "at", "value"});
        item.at = Vec(*Member(list[i], path, "at", true), Join(path, "at"));
        item.value = Number(*Member(list[i], path, "value", true), Join(path, "value"));
        items.push_back(item);
    }
    return items;
}

ArenaMap::Drop Drop(const json& object) {
    const json& drop = *Member(object, "", "drop", true);
    ArenaMap::Drop result;
    const json& types = Array(*Member(drop, "drop", "types", true), "drop.types");
    OnlyKnown(drop, "drop", {"types", "chances", "values", "points"});
    for (size_t i = 0; i < types.size(); ++i)
        result.types.push_back(PickUpType(types[i], At("drop.types", i)));
    // Compares against result.types, so the types must be read before this runs. Three types with
    // two chances fail at "drop.chances".
    const auto numbers = [&](const char* key) {
        std::vector<float> values;
        const std::string path = Join("drop", key);
        const json& list = Array(*Member(drop, "drop", key, true), path);
        for (size_t i = 0; i < list.size(); ++i)
            values.push_back(Number(list[i], At(path, i)));
        // The spawner reads the three lists side by side.
        if (values.size() != result.types.size()) Fail(path, "expected as many entries as drop.types");
        return values;
    };
    result.chances = numbers("chances");
    result.values = numbers("values");
    // Zero is allowed, so a type can stay listed with no weight.
    for (size_t i = 0; i < result.chances.size(); ++i)
        if (result.chances[i] < 0.0f) Fail(At("drop.chances", i), "expected a weight of 0 or more");
    result.points = Points(drop, "drop", "points", true, true);
    return result;
}

// Needs map.ground filled in. The index in the error tells which point is off, as in "spawns[1]:
// not on the ground".
void CheckOnGround(const ArenaMap& map, const std::vector<Vector3>& points, const std::string& field) {
    for (size_t i = 0; i < points.size(); ++i)
        if (!map.OnGround(points[i])) Fail(At(field, i), "not on the ground");
}

void CheckCount(size_t count, size_t expected, const std::string& field) {
    if (count != expected) Fail(field, "expected " + std::to_string(expected) + " entries");
}

// Drops the yaw and keeps the positions, the form CheckOnGround takes.
std::vector<Vector3> At(const std::vector<ArenaMap::Placement>& placements) {
    std::vector<Vector3> points;
    for (const auto& placement : placements)
        points.push_back(placement.at);
    return points;
}

// The map passed in must already hold its ground blocks. The counts are exact, so a fourth
// waypoint fails just as a missing third one does.
ArenaMap::Training Training(const json& training, const ArenaMap& map) {
    OnlyKnown(training, "training", {"waypoints", "targets", "sniperPositions"});
    ArenaMap::Training result;
    result.waypoints = Points(training, "training", "waypoints", true, true);
    result.targets = Placements(training, "targets", "training");
    result.sniperPositions = Placements(training, "sniperPositions", "training");
    CheckCount(result.waypoints.size(), 3, "training.waypoints");
    CheckCount(result.targets.size(), 2, "training.targets");
    CheckCount(result.sniperPositions.size(), 2, "training.sniperPositions");
    CheckOnGround(map, result.waypoints, "training.waypoints");
    CheckOnGround(map, At(result.targets), "training.targets");
    CheckOnGround(map, At(result.sniperPositions), "training.sniperPositions");
    return result;
}

// The team flag changes one thing: whether the second team's spawns are demanded.
ArenaMap Read(const json& j, bool team) {
    if (!j.is_object()) Fail("(top)", "expected an object");
    OnlyKnown(j, "",
              {"colors", "light", "ground", "cover", "buildings", "turrets", "trees", "collisionTrees", "vehicleRoute",
               "pickUps", "drop", "spawns", "spawnsSecondTeam", "navigation", "start", "camera", "training"});
    ArenaMap map;
    // At least one block is required, since without ground every standing check below would fail.
    // Cover may be an empty list, but the field must be there.
    map.ground = Blocks(j, "ground", true);
    map.cover = Blocks(j, "cover", false);
    map.buildings = Placements(j, "buildings");
    map.turrets = Placements(j, "turrets");
    map.trees = Points(j, "", "trees", true, false);
    map.collisionTrees = Points(j, "", "collisionTrees", true, false);
    map.vehicleRoute = Points(j, "", "vehicleRoute", false, false);
    // No route and an empty route are both accepted; a single point gives nothing to drive
    // between.
    if (map.vehicleRoute.size() == 1) Fail("vehicleRoute", "a route needs at least two points");
    map.pickUps = PickUps(j);
    map.drop = Drop(j);
    map.spawns = Points(j, "", "spawns", true, true);
    // Passing team twice makes the list both required and non-empty in a team battle. Otherwise it
    // may be left out, but points that are given are still read and checked against the ground.
    map.spawnsSecondTeam = Points(j, "", "spawnsSecondTeam", team, team);
    const json& navigation = *Member(j, "", "navigation", true);
    map.center = Vec(*Member(navigation, "navigation", "center", true), "navigation.center");
    OnlyKnown(navigation, "navigation", {"center", "roundBig", "roundSmall", "otherPoints"});
    map.roundBig = Points(navigation, "navigation", "roundBig", true, true);
    map.roundSmall = Points(navigation, "navigation", "roundSmall", true, true);
    map.otherPoints = Points(navigation, "navigation", "otherPoints", true, false);
    map.start = Vec(*Member(j, "", "start", true), "start");
    map.camera = Vec(*Member(j, "", "camera", true), "camera");
    // The light is optional as a whole; once given, it needs both angles and intensity.
    if (const json* light = Member(j, "", "light", false)) {
        map.lightAngles = Vec(*Member(*light, "light", "angles", true), "light.angles");
        OnlyKnown(*light, "light", {"angles", "intensity"});
        map.lightIntensity = Number(*Member(*light, "light", "intensity", true), "light.intensity");
    }
    if (const json* colours = Member(j, "", "colors", false)) {
        if (!colours->is_object()) Fail("colors", "expected an object");
        OnlyKnown(*colours, "colors", {"ground", "cover"});
        // Each colour is optional by itself, and one left out keeps the ArenaMap's initial value.
        if (const json* c = Member(*colours, "colors", "ground", false)) map.groundColor = Colour(*c, "colors.ground");
        if (const json* c = Member(*colours, "colors", "cover", false)) map.coverColor = Colour(*c, "colors.cover");
    }
    // Everything a tank or a bot is sent to must stand on the ground, or it falls out of the arena.
    CheckOnGround(map, map.spawns, "spawns");
    CheckOnGround(map, map.spawnsSecondTeam, "spawnsSecondTeam");
    CheckOnGround(map, map.roundBig, "navigation.roundBig");
    CheckOnGround(map, map.roundSmall, "navigation.roundSmall");
    CheckOnGround(map, map.otherPoints, "navigation.otherPoints");
    CheckOnGround(map, map.vehicleRoute, "vehicleRoute");
    // Wrapped in a one-point list to fit CheckOnGround, so an error here reads
    // "navigation.center[0]".
    CheckOnGround(map, {map.center}, "navigation.center");
    CheckOnGround(map, {map.start}, "start");
    // Comes after the ground is read because Training checks its own points against this map.
    if (const json* training = Member(j, "", "training", false)) map.training = Training(*training, map);
    return map;
}

}  // namespace

// The error text is written only on failure; on success the caller's string is left as it was.
std::optional<ArenaMap> ArenaMap::Parse(const nlohmann::json& json, const std::string& file, bool team,
                                        std::string& error) {
    try {
        ArenaMap map = Read(json, team);
        map.file = file;
        return map;
    } catch (const FieldError& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
}

// The level name comes without an extension: "forest" loads the resource "maps/forest", and errors
// call it "forest.json".
std::optional<ArenaMap> ArenaMap::Load(std::string_view levelName, bool team, std::string& error) {
    const std::string file = std::string(levelName) + ".json";
    auto json = engine::Resources::Get().LoadJson("maps/" + std::string(levelName));
    if (!json) {
        error = file + ": missing from assets/maps, or not valid JSON";
        return std::nullopt;
    }
    return Parse(*json, file, team, error);
}

// A point counts when any one ground block holds it; cover blocks are not consulted. For an
// unrotated block at the origin of size (10, 2, 10), x and z may run from -5 to 5 and y from -1 to
// 4, edges included.
bool ArenaMap::OnGround(const engine::Vector3& point) const {
    // How far above a block's top a point may be and still count as standing on it.
    constexpr float kHeight = 3.0f;
    for (const Block& block : ground) {
        // Moves the point into the block's own axes, so a turned block can be tested as an upright
        // box. The centre must be subtracted before the rotation is undone, as the block turns
        // about its centre. With size (10, 2, 4) turned 90 degrees about the vertical, a point 4
        // along world z lands 4 along local x and passes; unturned, it would miss the half depth
        // of 2.
        const Vector3 local = glm::inverse(engine::Quat::Euler(block.angles)) * (point - block.at);
        const Vector3 half = block.size * 0.5f;
        if (std::abs(local.x) <= half.x && std::abs(local.z) <= half.z && local.y >= -half.y &&
            local.y <= half.y + kHeight)
            return true;
    }
    return false;
}

}  // namespace Korvalde::Content
