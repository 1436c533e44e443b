/*
 * Turns the checked description in an ArenaMap into a battle scene. Registration gives each
 * distinct level name a scene builder; when that scene loads, the builder finds out whether the
 * level is a team battle, loads the map, and either hands it to Build or leaves a fallback node.
 * Build makes geometry, map objects, points and borders first, keeping pointers to what it makes,
 * then wires them into the WorldController near the end and bakes the navigation mesh. Separately,
 * a static initialiser gives MissionData a function that counts a mission's spawn points from the
 * same map files.
 */
#include "game/content/ArenaSceneBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Renderer.h"
#include "game/battle/match/DuelRespController.h"
#include "game/battle/match/EnemyRespPoint.h"
#include "game/battle/match/StaticNavigation.h"
#include "game/battle/match/TeamDuelRespController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/WorldBorder.h"
#include "game/battle/world/pools/WorldCollectableDrop.h"
#include "game/battle/world/tank/MachineCameraPoint.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"
#include "game/battle/world/vehicles/Vehicle.h"
#include "game/content/ArenaFallback.h"
#include "game/core/common/Constants.h"
#include "game/core/tables/MissionData.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector3;

// Each call makes a new material, so the ground and cover code calls it once per colour and shares
// the result between blocks, while every pick-up gets a material of its own.
std::shared_ptr<engine::Material> Paint(const std::string& name, const Color& color) {
    auto material = std::make_shared<engine::Material>(nullptr, name);
    material->SetColorValue(color);
    return material;
}

// A solid box drawn as itself; the node's scale is the box's size, so its collider is the unit cube.
engine::BoxCollider* Solid(const std::string& name, Node* parent, const ArenaMap::Block& block,
                           const std::shared_ptr<engine::Material>& material) {
    Node* node = Node::Create(name, parent);
    node->SetPositionAndRotation(block.at, engine::Quat::Euler(block.angles));
    node->SetLocalScale(block.size);
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::MeshPrimitives::Box());
    renderer->SetSharedMaterial(material);
    // The collider's size is in the node's local units and is stretched by the scale set above: a
    // block of size {40, 2, 40} collides as 40 by 2 by 40. Passing block.size here would apply the
    // size twice.
    return node->AddComponent<engine::BoxCollider>(Vector3(1.0f));
}

// An empty node that marks a place. The caller gives it a meaning, either by adding components to
// it or by putting it in a waypoint list.
Node* Point(const std::string& name, Node* parent, const Vector3& at) {
    Node* node = Node::Create(name, parent);
    node->SetPosition(at);
    return node;
}

// Spawn points face the arena's centre, so a tank comes in looking at the fight.
Tavro_AIWaypointsContainer* SpawnSet(engine::Scene& scene, const char* name, const std::vector<Vector3>& points,
                                     const Vector3& center) {
    Node* root = scene.CreateNode(name);
    auto* set = root->AddComponent<Tavro_AIWaypointsContainer>();
    for (size_t i = 0; i < points.size(); ++i) {
        Node* point = Point("Spawn" + std::to_string(i), root, points[i]);
        // The height difference is left out so that the tank faces level: a spawn at {30, 5, 0}
        // with the centre at {0, 0, 0} gets {-30, 0, 0}, not a direction that tips into the
        // ground.
        const Vector3 toCenter(center.x - points[i].x, 0.0f, center.z - points[i].z);
        // A spawn on the centre itself gives a direction of zero length, from which no facing can
        // be worked out, so a point closer than 0.01 keeps the rotation it was created with.
        if (glm::length(toCenter) > 0.01f) point->SetForward(toCenter);
        set->waypoints.emplace_back(point);
    }
    return set;
}

// Keeps the points as plain positions, unlike SpawnSet, which makes a node for each. They
// therefore carry no facing of their own, and the set holds one shared node to look at.
EnemyRespPoint* PointSet(const char* name, Node* parent, const std::vector<Vector3>& points, Node* look) {
    auto* set = Node::Create(name, parent)->AddComponent<EnemyRespPoint>();
    set->Points = points;
    set->LookPoint = look;
    return set;
}

// Gives null when the prefab cannot be instantiated. Trees, buildings and turrets ignore the
// result, so the arena merely goes without that object; the vehicle code has more to set and must
// test it first.
Node* Placed(const char* path, Node* parent, const Vector3& at, float yaw) {
    Node* node = engine::Resources::Get().Instantiate(path, parent);
    if (!node) return nullptr;
    node->SetPositionAndRotation(at, engine::Quat::Euler(0.0f, yaw, 0.0f));
    return node;
}

// Money leaves the switch and takes the pale grey at the end, as would a value outside the listed
// cases. With no default label, a compiler that checks enum switches can point out a kind added
// later.
Color PickUpColour(CollectableItem::CollectableType type) {
    switch (type) {
        case CollectableItem::CollectableType::Health:
            return {0.2f, 0.9f, 0.3f, 1.0f};
        case CollectableItem::CollectableType::Diamond:
            return {0.3f, 0.6f, 1.0f, 1.0f};
        case CollectableItem::CollectableType::Fuel:
            return {0.9f, 0.6f, 0.1f, 1.0f};
        case CollectableItem::CollectableType::Money:
            break;
    }
    return {0.8f, 0.8f, 0.85f, 1.0f};
}

void PickUp(Node* parent, const ArenaMap::PickUp& item) {
    Node* node = Point("Item", parent, item.at);
    node->SetLayer(Constants::COLLECTABLE_ITEMS);
    // A trigger reports contact without pushing back, so a tank drives through the item instead of
    // being stopped by it.
    node->AddComponent<engine::SphereCollider>(1.0f)->SetIsTrigger(true);
    auto* collectable = node->AddComponent<CollectableItem>();
    collectable->Type = item.type;
    collectable->Value = item.value;
    // The visible sphere hangs on a child, so the look can be moved, scaled or replaced without
    // changing the trigger on the item node.
    Node* look = Node::Create("Look", node);
    auto* renderer = look->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::MeshPrimitives::Sphere());
    renderer->SetSharedMaterial(Paint("PickUp", PickUpColour(item.type)));
}

// Starts inside out, with min above max, so that the first point folded in sets both ends.
struct Extent {
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest()};
};

// Finds the axis-aligned bounds of the ground from the turned corners of its blocks, not from
// their sizes alone: a block 20 by 20 turned 45 degrees about the vertical spans about 28.3 on
// both x and z.
Extent GroundExtent(const ArenaMap& map) {
    Extent extent;
    for (const ArenaMap::Block& block : map.ground) {
        const engine::Quaternion rotation = engine::Quat::Euler(block.angles);
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the counter pick the side on x, y and z: corner 5 is binary
            // 101 and gives {1, -1, 1}. Counting from 0 to 7 therefore visits each corner once.
            const Vector3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
            const Vector3 p = block.at + rotation * (sign * block.size * 0.5f);
            extent.min = glm::min(extent.min, p);
            extent.max = glm::max(extent.max, p);
        }
    }
    return extent;
}

// Bands at the ground's edges turn a tank back toward the centre; a tank that still drives off falls into the
// death zone under the arena.
void Borders(engine::Scene& scene, const ArenaMap& map, Node* center) {
    constexpr float kBand = 6.0f;
    constexpr float kHeight = 30.0f;
    const Extent extent = GroundExtent(map);
    const Vector3 size = extent.max - extent.min;
    // The ground need not lie around the origin: an x range from -50 to 70 gives a size of 120 and
    // a middle of 10, and the borders are placed about that middle.
    const Vector3 middle = (extent.max + extent.min) * 0.5f;
    Node* root = scene.CreateNode("WorldBorders");
    // Every border is a trigger on its own layer, so it is detected but never acts as a wall.
    // ReturnTarget is filled in for both types, including the death zone.
    const auto border = [&](const std::string& name, const Vector3& at, const Vector3& box,
                            WorldBorder::BorderType type) {
        Node* node = Point(name, root, at);
        node->SetLayer(Constants::WORLD_BORDER);
        node->AddComponent<engine::BoxCollider>(box)->SetIsTrigger(true);
        auto* marker = node->AddComponent<WorldBorder>();
        marker->Type = type;
        marker->ReturnTarget = center;
    };
    // Puts the foot of the bands 2 below the highest ground and their top 28 above it: with the
    // highest ground at 0, y is 13 and a band reaches from -2 to 28.
    const float y = extent.max.y + kHeight * 0.5f - 2.0f;
    using Type = WorldBorder::BorderType;
    // Each band is moved inward by half its thickness so that its outer face lies on the ground's
    // edge: with max z at 50, the north band is centred at 47 and covers 44 to 50. The bands run
    // the full length of their sides and so overlap in the corners.
    border("North", {middle.x, y, extent.max.z - kBand * 0.5f}, {size.x, kHeight, kBand}, Type::Return);
    border("South", {middle.x, y, extent.min.z + kBand * 0.5f}, {size.x, kHeight, kBand}, Type::Return);
    border("East", {extent.max.x - kBand * 0.5f, y, middle.z}, {kBand, kHeight, size.z}, Type::Return);
    border("West", {extent.min.x + kBand * 0.5f, y, middle.z}, {kBand, kHeight, size.z}, Type::Return);
    // Three times the ground's width and depth, so that a tank leaving at speed still comes down
    // inside it. With the lowest ground at -2 the zone is centred at -22 and fills -27 to -17.
    border("Abyss", {middle.x, extent.min.y - 20.0f, middle.z}, {size.x * 3.0f, 10.0f, size.z * 3.0f}, Type::Death);
}

// The first mission with this level name decides, so missions that share a level should agree on
// the type. A name that no mission uses counts as not a team battle.
bool TeamMission(const std::string& levelName) {
    MissionData::Init();
    for (const Mission& mission : MissionData::Missions())
        if (mission.LevelName == levelName) return mission.Type == Mission::MissionType::TeamDeathmatch;
    return false;
}

// Every participant starts on a spawn point of its side: that is how many a mission on the arena can hold.
std::optional<int32_t> SpawnPointsOf(const Mission& mission) {
    // No value means that the number is unknown, not that it is zero: a mission without a level
    // and a map that is refused both end this way.
    if (mission.LevelName.empty()) return std::nullopt;
    const bool team = mission.Type == Mission::MissionType::TeamDeathmatch;
    std::string error;
    const auto map = ArenaMap::Load(mission.LevelName, team, error);
    if (!map) return std::nullopt;
    // The second set counts only in a team battle: 5 and 5 points make 10 there, while in any
    // other mission the same map holds 5.
    return static_cast<int32_t>(map->spawns.size() + (team ? map->spawnsSecondTeam.size() : 0));
}

// Registered before any scene runs, so the table's first read already knows the arenas.
const bool kSpawnPointsRegistered = (MissionData::SpawnPoints = &SpawnPointsOf, true);

}  // namespace

void ArenaSceneBuilder::RegisterArenaScenes(engine::Runtime& runtime) {
    auto* resources = runtime.FindService<engine::Resources>();
    if (!resources) return;
    // Read straight from the asset: the mission table itself loads later, at start-up, and only once.
    const auto table = resources->LoadJson("MissionData");
    // A table that is absent or has another shape registers no arena; a single malformed mission
    // is merely passed over in the loop below.
    if (!table || !table->is_object() || !table->contains("items") || !(*table)["items"].is_array()) return;
    // Several missions may be played on one level; the set keeps each name once, so each scene is
    // registered once.
    std::set<std::string> names;
    for (const auto& mission : (*table)["items"])
        if (mission.is_object() && mission.contains("LevelName") && mission["LevelName"].is_string())
            names.insert(mission["LevelName"].get<std::string>());
    // The name is captured by copy because the builder runs when the scene loads, long after this
    // set is gone.
    for (const std::string& name : names)
        runtime.Scenes().RegisterScene(name, [name](engine::Scene& scene) { BuildScene(scene, name); });
}

void ArenaSceneBuilder::BuildScene(engine::Scene& scene, const std::string& levelName) {
    // Must be known before the map is read, because a map that is valid for a deathmatch is
    // refused for a team battle if it lacks the second spawn set.
    const bool team = TeamMission(levelName);
    std::string error;
    const auto map = ArenaMap::Load(levelName, team, error);
    if (!map) {
        engine::Log::Error("Arena " + levelName + " refused: " + error + "; back to the hangar");
        scene.CreateNode("ArenaFallback")->AddComponent<ArenaFallback>();
        return;
    }
    Build(scene, *map, team);
    engine::Log::Info("Arena " + levelName + ": built from " + map->file);
}

engine::Node* ArenaSceneBuilder::Build(engine::Scene& scene, const ArenaMap& map, bool team,
                                       const std::function<void(engine::Node* vehicles)>& beforeWorld) {
    Node* groundRoot = scene.CreateNode("Ground");
    groundRoot->AddComponent<engine::NavStatic>();
    // Only the ground's colliders are collected, for the WorldController; those that Solid returns
    // for the cover are not kept.
    std::vector<engine::Ref<engine::Collider>> groundColliders;
    // The first block is the floor; the relief on it is shaded a little darker so that it shows from above.
    const auto floorPaint = Paint("Ground", map.groundColor);
    // The default ground colour {0.6, 0.6, 0.55} becomes {0.51, 0.51, 0.4675}. Alpha is 1 whatever
    // the map says.
    const auto reliefPaint =
        Paint("Relief", {map.groundColor.r * 0.85f, map.groundColor.g * 0.85f, map.groundColor.b * 0.85f, 1.0f});
    for (size_t i = 0; i < map.ground.size(); ++i)
        groundColliders.emplace_back(
            Solid("Ground" + std::to_string(i), groundRoot, map.ground[i], i == 0 ? floorPaint : reliefPaint));

    // Cover stops shells and sight on the default layer; bots path round it, never over it.
    Node* coverRoot = scene.CreateNode("Cover");
    coverRoot->AddComponent<engine::NavStatic>(engine::NavArea::NotWalkable);
    const auto coverPaint = Paint("Cover", map.coverColor);
    for (size_t i = 0; i < map.cover.size(); ++i)
        Solid("Cover" + std::to_string(i), coverRoot, map.cover[i], coverPaint);

    // Both kinds of tree share one parent because the WorldController takes a single TreeParent.
    // The map gives trees no yaw, so they stand unturned.
    Node* trees = scene.CreateNode("Trees");
    for (const Vector3& at : map.trees)
        Placed("Prefab/Map/Tree", trees, at, 0.0f);
    for (const Vector3& at : map.collisionTrees)
        Placed("Prefab/Map/CollisionTree", trees, at, 0.0f);

    // Bots and vehicles path round buildings and the turret; a fallen building leaves rubble that still blocks.
    Node* buildings = scene.CreateNode("Buildings");
    buildings->AddComponent<engine::NavStatic>(engine::NavArea::NotWalkable);
    for (const auto& building : map.buildings)
        Placed("Prefab/Map/Building", buildings, building.at, building.yaw);
    // Turrets go under the buildings' node, so they share its NotWalkable mark and reach the
    // WorldController through BuildingsParent.
    for (const auto& turret : map.turrets)
        Placed("Prefab/Map/GunTower", buildings, turret.at, turret.yaw);

    // Made even when the map has no route, because beforeWorld and the WorldController are both
    // given this node.
    Node* vehicles = scene.CreateNode("Vehicles");
    if (!map.vehicleRoute.empty()) {
        Node* routeRoot = scene.CreateNode("VehicleRoute");
        auto* route = routeRoot->AddComponent<Tavro_AIWaypointsContainer>();
        for (size_t i = 0; i < map.vehicleRoute.size(); ++i)
            route->waypoints.emplace_back(Point("Waypoint" + std::to_string(i), routeRoot, map.vehicleRoute[i]));
        // Faces the vehicle along the first leg of its route. Taking atan2 of x over z measures
        // yaw from +z toward +x: a leg to {10, 0, 0} from the origin gives 90 degrees, one toward
        // +z gives 0.
        const Vector3 heading = map.vehicleRoute[1] - map.vehicleRoute[0];
        if (Node* node = Placed("Prefab/Map/Vehicle", vehicles, map.vehicleRoute[0],
                                glm::degrees(std::atan2(heading.x, heading.z)))) {
            auto* vehicle = node->GetComponent<Vehicle>();
            vehicle->Waypoints = route;
            vehicle->Direction = Vehicle::RunDirection::Circle;
        }
    }

    Node* items = scene.CreateNode("CollectableItems");
    for (const auto& item : map.pickUps)
        PickUp(items, item);

    Node* navigationRoot = scene.CreateNode("Navigation");
    auto* navigation = navigationRoot->AddComponent<StaticNavigation>();
    // This one node is the navigation centre, the look point of the point sets and the return
    // target of the borders, so it has to be made before them.
    Node* center = Point("Center", navigationRoot, map.center);
    navigation->Center = center;
    navigation->RoundBig = PointSet("RoundBig", navigationRoot, map.roundBig, center);
    navigation->RoundSmall = PointSet("RoundSmall", navigationRoot, map.roundSmall, center);
    navigation->OtherPoints = PointSet("OtherPoints", navigationRoot, map.otherPoints, center);

    Tavro_AIWaypointsContainer* spawns = SpawnSet(scene, "Spawns", map.spawns, map.center);
    // Stays null outside a team battle, even if the map lists a second set; only the team branch
    // further down reads it.
    Tavro_AIWaypointsContainer* secondSpawns =
        team ? SpawnSet(scene, "SpawnsSecondTeam", map.spawnsSecondTeam, map.center) : nullptr;
    Node* dropPoints = scene.CreateNode("DropPoints");
    auto* dropSet = PointSet("Points", dropPoints, map.drop.points, center);

    Node* start = scene.CreateNode("StartPosition");
    start->SetPosition(map.start);
    Borders(scene, map, center);

    Node* sun = scene.CreateNode("Sun");
    sun->SetEulerAngles(map.lightAngles);
    auto* light = sun->AddComponent<engine::Light>();
    light->SetIntensity(map.lightIntensity);

    // The camera point is the battle camera's rig, which follows the player's tank from there.
    if (Node* rig = engine::Resources::Get().Instantiate("Prefab/Game/TankCamera")) rig->SetPosition(map.camera);

    // Calling an empty std::function throws, and empty is the default argument, hence the test.
    if (beforeWorld) beforeWorld(vehicles);

    // Last, so that every map object has woken when the set-up runs in the controller's Awake.
    Node* world = scene.CreateNode("World");
    auto* controller = world->AddComponent<WorldController>();
    controller->TreeParent = trees;
    controller->BuildingsParent = buildings;
    controller->VehiclesParent = vehicles;
    controller->CollectableItems = items;
    controller->StartPosition = start;
    controller->GroundColliders = groundColliders;
    controller->StaticNavigation = navigation;
    controller->worldLight = light;
    // The world gets exactly one respawn controller, chosen by the same flag that decided whether
    // the second spawn set was built.
    if (team) {
        auto* respawn = world->AddComponent<TeamDuelRespController>();
        respawn->RespPoints = spawns;
        respawn->RespPointsSecondTeam = secondSpawns;
    } else {
        world->AddComponent<DuelRespController>()->RespPoints = spawns;
    }
    auto* drop = world->AddComponent<WorldCollectableDrop>();
    // The three lists are handed over in the map's order, since entry i of each describes the same
    // kind of drop; sorting or filtering one alone would mix up kinds, weights and values.
    drop->DropTypes = map.drop.types;
    drop->DropChance = map.drop.chances;
    drop->DropValues = map.drop.values;
    drop->RespPoints.emplace_back(dropSet);

    // Baked after everything else, so that whatever beforeWorld added is already in the scene. At
    // 0.5 a cell, the agent radius of 1.5 is three cells; finer cells follow walls more closely
    // but make the bake slower.
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = 1.5f;
    settings.agentHeight = 2.5f;
    settings.agentClimb = 0.5f;
    settings.agentSlope = 35.0f;
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.2f;
    // A failed bake is logged and the arena is still returned, so callers cannot tell from the
    // result whether there is a mesh.
    if (!engine::NavMeshService::Get().BakeScene(settings))
        engine::Log::Error("Arena " + map.file + ": the navigation mesh could not be baked");
    return world;
}

}  // namespace Korvalde::Content
