/*
 * Loads the battle arenas through the game's own scene registration and checks that a match can be
 * played on each. The structure test walks one loaded world from its scene objects through cover
 * and spawns to bot move points and the navigation mesh, and the later steps reuse the point lists
 * gathered by the earlier ones. Two further tests damage map data, first for the parser alone and
 * then for a whole load, which must end in the hangar scene. The last one compares a rendered view
 * with a stored picture.
 */
#include "tests/game/battle/MapObjectFixture.h"

#include "EngineFixture.h"
#include "PictureReference.h"

#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "game/battle/match/DuelRespController.h"
#include "game/battle/match/EnemyRespPoint.h"
#include "game/battle/match/StaticNavigation.h"
#include "game/battle/match/TeamDuelRespController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/battle/world/mapobjects/CollisionTree.h"
#include "game/battle/world/mapobjects/Tree.h"
#include "game/battle/world/mapobjects/WorldBorder.h"
#include "game/battle/world/pools/CollectableItem.h"
#include "game/battle/world/pools/WorldCollectableDrop.h"
#include "game/battle/world/tank/MachineCameraPoint.h"
#include "game/battle/world/vehicles/ShootingEnemy.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"
#include "game/battle/world/vehicles/Vehicle.h"
#include "game/content/ArenaMap.h"
#include "game/content/ArenaSceneBuilder.h"
#include "game/content/MapObjectTemplates.h"
#include "game/core/common/Constants.h"
#include "game/core/player/StaticData.h"
#include "game/core/tables/MissionData.h"

#include <fstream>

namespace {

using engine::Vector3;
using Korvalde::Content::ArenaMap;

// `level` is the scene to load, the LevelName looked up in the mission table and the suffix of the
// test's name. `team` tells whether the arena has a second spawn set.
struct Arena {
    const char* level;
    bool team;
};

// The battle arenas of the mission table, loaded as the game loads them.
class ArenaMapTest : public testsupport::MapObjectTest {
protected:
    ArenaMapTest() {
        Korvalde::Content::RegisterMapObjectTemplates(engine::Resources::Get());
        // Gives the fallback of a refused map a scene to open. The name has to match the one the
        // game asks for, spelled just so.
        Rt().Scenes().RegisterScene("Hungar", [](engine::Scene& scene) { scene.CreateNode("Hangar"); });
    }

    // Returns null when the map was refused. LoadScene is still expected to succeed then, because
    // the refusal shows only in the missing controller. A test that alters map files must do so
    // before calling this.
    WorldController* Load(const std::string& level) {
        Korvalde::Content::ArenaSceneBuilder::RegisterArenaScenes(Rt());
        EXPECT_TRUE(engine::SceneManager::LoadScene(level));
        Frames(1);
        return engine::FindObjectOfType<WorldController>();
    }

    // Reads the map from the source tree. A missing or malformed file makes the parser throw,
    // which fails the test.
    static nlohmann::json MapFile(const std::string& level) {
        std::ifstream in(testsupport::SourceDir() / "assets" / "maps" / (level + ".json"));
        return nlohmann::json::parse(in);
    }

    static std::vector<Vector3> Positions(const Tavro_AIWaypointsContainer& set) {
        std::vector<Vector3> points;
        for (const auto& node : set.waypoints)
            points.push_back(node->Position());
        return points;
    }

    // Both points are first moved to the nearest mesh position within 2.5 m, so a point slightly
    // off the mesh still counts. The status is checked as well because a path may be found that
    // leads only part of the way.
    static bool Reachable(const Vector3& from, const Vector3& to) {
        engine::NavMeshHit start, end;
        engine::NavMeshPath path;
        return engine::NavMesh::SamplePosition(from, 2.5f, 1, start) &&
               engine::NavMesh::SamplePosition(to, 2.5f, 1, end) &&
               engine::NavMesh::CalculatePath(start.position, end.position, 1, path) &&
               path.Status() == engine::NavMeshPathStatus::PathComplete;
    }

    // Counts the points whose distance from `from` lies strictly between `min` and `max`. A point
    // exactly 20 m away is outside a band that starts at 20, and a move point never counts itself,
    // its distance being 0. A position held by two sets counts twice.
    static size_t InBand(const Vector3& from, const std::vector<const EnemyRespPoint*>& sets, float min, float max) {
        size_t n = 0;
        for (const EnemyRespPoint* set : sets)
            for (const Vector3& p : set->Points) {
                const float d = glm::distance(from, p);
                n += d > min && d < max ? 1 : 0;
            }
        return n;
    }
};

class ArenaStructureTest : public ArenaMapTest, public ::testing::WithParamInterface<Arena> {};

TEST_P(ArenaStructureTest, EveryKindIsPresentAndEveryPointStandsOnTheBakedGround) {
    const Arena arena = GetParam();
    WorldController* world = Load(arena.level);
    // Everything below reads from the world, so the test stops here if the map was refused.
    ASSERT_NE(world, nullptr) << log.ContainsSubstring("refused");
    engine::Node* root = world->GetNode();

    // Scene data for the set-up.
    ASSERT_FALSE(world->GroundColliders.empty());
    for (const auto& ground : world->GroundColliders) {
        EXPECT_EQ(ground->GetNode()->Layer(), Constants::DEFAULT);
        // The NavStatic may sit on a parent instead of the collider's own node.
        EXPECT_NE(ground->GetNode()->GetComponentInParent<engine::NavStatic>(), nullptr);
    }
    EXPECT_FALSE(world->TreeParent->GetComponentsInChildren<Tree>(true).empty());
    EXPECT_FALSE(world->TreeParent->GetComponentsInChildren<CollisionTree>(true).empty());
    EXPECT_GE(world->BuildingsParent->GetComponentsInChildren<Building>(true).size(), 2u);
    EXPECT_FALSE(world->BuildingsParent->GetComponentsInChildren<ShootingEnemy>(true).empty());
    const auto vehicles = world->VehiclesParent->GetComponentsInChildren<Vehicle>(true);
    // Exactly one vehicle is expected, and its route is used again below as a list of places to
    // reach.
    ASSERT_EQ(vehicles.size(), 1u);
    ASSERT_TRUE(vehicles[0]->Waypoints);
    EXPECT_GE(vehicles[0]->Waypoints->waypoints.size(), 3u);
    EXPECT_FALSE(world->CollectableItems->GetComponentsInChildren<CollectableItem>(true).empty());
    ASSERT_TRUE(world->StartPosition);
    ASSERT_TRUE(world->worldLight);
    auto* drop = root->GetComponent<WorldCollectableDrop>();
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(drop->RespPoints.size(), 1u);
    EXPECT_FALSE(drop->RespPoints[0]->Points.empty());
    // The two lists belong together by index, so they must be equally long.
    EXPECT_EQ(drop->DropTypes.size(), drop->DropChance.size());
    auto* camera = engine::FindObjectOfType<MachineCameraPoint>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Type, MachineCameraPoint::CameraType::Tank);
    EXPECT_TRUE(camera->CameraPosition);
    EXPECT_GE(engine::FindObjectsOfType<WorldBorder>().size(), 5u);

    // Cover on the layers that sight rays and aiming test.
    engine::Node* cover = nullptr;
    // Only root nodes are searched, so Cover must not be placed beneath another node.
    for (engine::Node* node : engine::SceneManager::ActiveScene().RootNodes())
        if (node->Name() == "Cover") cover = node;
    ASSERT_NE(cover, nullptr);
    const auto blocks = cover->GetComponentsInChildren<engine::BoxCollider>();
    EXPECT_GE(blocks.size(), 5u);
    for (const auto* block : blocks) {
        // A layer is an index and a mask holds one bit for each layer, so layer 3 is tested as 1
        // << 3 = 8. Each block must be in both masks, or it would stop only sight or only aim.
        EXPECT_NE(Constants::TARGET_LAYER_MASK & (1 << block->GetNode()->Layer()), 0);
        EXPECT_NE(Constants::TARGET_AIM_MASK & (1 << block->GetNode()->Layer()), 0);
    }

    // Spawns: one set per side, each holding enough points for its side.
    auto* respawn = root->GetComponent<DuelRespController>();
    ASSERT_NE(respawn, nullptr);
    ASSERT_TRUE(respawn->RespPoints);
    std::vector<Vector3> spawns = Positions(*respawn->RespPoints);
    // The team controller derives from the plain one, so the same lookup finds either and the cast
    // tells them apart.
    auto* team = dynamic_cast<TeamDuelRespController*>(respawn);
    EXPECT_EQ(team != nullptr, arena.team);
    if (team) {
        ASSERT_TRUE(team->RespPointsSecondTeam);
        const auto second = Positions(*team->RespPointsSecondTeam);
        EXPECT_EQ(second.size(), spawns.size());
        // From here on `spawns` holds the first side's points followed by the second side's. In a
        // team arena its front and back therefore belong to different sides, which the path check
        // below relies on.
        spawns.insert(spawns.end(), second.begin(), second.end());
    }
    // Room for every participant of the arena's mission, each side on its own set.
    MissionData::Init();
    const auto& missions = MissionData::Missions();
    const auto mission =
        std::find_if(missions.begin(), missions.end(), [&](const Mission& m) { return m.LevelName == arena.level; });
    ASSERT_NE(mission, missions.end());
    EXPECT_EQ(mission->Type == Mission::MissionType::TeamDeathmatch, arena.team);
    const size_t participants = static_cast<size_t>(mission->Value);
    // Half the participants are rounded up: 7 need (7 + 1) / 2 = 4 points on a side, and 8 need 4
    // too. Without teams one set serves everybody. The second set needs no check of its own, since
    // its size was compared with the first above.
    EXPECT_GE(respawn->RespPoints->waypoints.size(), arena.team ? (participants + 1) / 2 : participants);

    // Each spawn stands on a ground collider: straight down hits the ground before anything else.
    for (const Vector3& spawn : spawns) {
        engine::RaycastHit hit;
        // The ray starts 5 m above the spawn and is 20 m long, so it finds ground down to 15 m
        // below it. Mask 1 tests layer 0 only, and triggers are ignored. A roof or a block of that
        // layer above the spawn would be hit first and fail the check.
        ASSERT_TRUE(engine::Physics::Raycast(spawn + Vector3(0, 5, 0), {0, -1, 0}, 20.0f, 1, hit,
                                             engine::QueryTriggerInteraction::Ignore));
        EXPECT_TRUE(WorldController::IsGroundCollider(hit.collider.Get()) ||
                    std::find(world->GroundColliders.begin(), world->GroundColliders.end(), hit.collider) !=
                        world->GroundColliders.end())
            << hit.GetNode()->Name();
    }

    // Bot move points: the free-point band (20 to 80 m) and the circuit band (20 to 200 m) always hold points, from
    // every spawn and every move point.
    StaticNavigation* navigation = world->StaticNavigation.Get();
    ASSERT_NE(navigation, nullptr);
    ASSERT_TRUE(navigation->Center);
    // The free-point band draws on all three sets, the circuit band only on the two rounds.
    const std::vector<const EnemyRespPoint*> all{navigation->RoundBig.Get(), navigation->RoundSmall.Get(),
                                                 navigation->OtherPoints.Get()};
    const std::vector<const EnemyRespPoint*> circuits{navigation->RoundBig.Get(), navigation->RoundSmall.Get()};
    std::vector<Vector3> movePoints;
    for (const EnemyRespPoint* set : all)
        movePoints.insert(movePoints.end(), set->Points.begin(), set->Points.end());
    // Bots start at a spawn and later stand on move points, so both kinds serve as starting points
    // for the checks below.
    std::vector<Vector3> from = spawns;
    from.insert(from.end(), movePoints.begin(), movePoints.end());
    for (const Vector3& p : from) {
        // At least two points must be in reach, so that a bot has a choice even when one is taken.
        EXPECT_GE(InBand(p, all, 20.0f, 80.0f), 2u) << p.x << " " << p.z;
        EXPECT_GE(InBand(p, circuits, 20.0f, 200.0f), 4u) << p.x << " " << p.z;
    }

    // A baked mesh on which everyone can reach every place they are sent to.
    ASSERT_NE(engine::NavMeshService::Get().Mesh(), nullptr);
    engine::NavMeshPath path;
    // The spawns go in as they are, without the snapping that Reachable does, so they must lie on
    // the mesh closely enough by themselves.
    ASSERT_TRUE(engine::NavMesh::CalculatePath(spawns.front(), spawns.back(), 1, path));
    EXPECT_EQ(path.Status(), engine::NavMeshPathStatus::PathComplete);
    std::vector<Vector3> places = movePoints;
    places.insert(places.end(), spawns.begin(), spawns.end());
    places.push_back(navigation->Center->Position());
    places.push_back(world->StartPosition->Position());
    for (const Vector3& p : drop->RespPoints[0]->Points)
        places.push_back(p);
    for (const auto& waypoint : vehicles[0]->Waypoints->waypoints)
        places.push_back(waypoint->Position());
    // One starting spawn is enough: the other spawns are among the places, so whatever is reached
    // from the first is linked to them through it.
    for (const Vector3& p : places)
        EXPECT_TRUE(Reachable(spawns.front(), p)) << p.x << " " << p.y << " " << p.z;
    // A bot looking for a free point finds one it can drive to in a straight line, wherever it stands.
    for (const Vector3& p : from) {
        size_t straight = 0;
        for (const Vector3& q : movePoints) {
            const float d = glm::distance(p, q);
            engine::NavMeshHit start;
            // These are the limits of the free-point band again. A starting point with no mesh
            // within 2 m skips every candidate, so it ends with a count of 0 and fails below.
            if (d <= 20.0f || d >= 80.0f || !engine::NavMesh::SamplePosition(p, 2.0f, 1, start)) continue;
            engine::NavMeshPath line;
            // A path with two corners has only its start and its end, so nothing bends it on the
            // way. The conditional applies to the whole && expression and adds 1 or 0.
            straight +=
                engine::NavMesh::CalculatePath(start.position, q, 1, line) && line.Corners().size() == 2 ? 1 : 0;
        }
        EXPECT_GE(straight, 1u) << p.x << " " << p.z;
    }
    // Nobody is sent through cover or a building: the mesh keeps clear of them.
    std::vector<Vector3> solids;
    for (const auto* block : blocks)
        solids.push_back(block->GetNode()->Position());
    for (const auto* building : world->BuildingsParent->GetComponentsInChildren<Building>(true))
        solids.push_back(building->GetNode()->Position());
    for (const Vector3& solid : solids) {
        engine::NavMeshHit hit;
        // The sample is taken at height 0 below the solid's centre, and no mesh may lie within 1 m
        // of it. A solid so thin that the mesh comes closer to its centre than that would fail
        // here, even if the mesh goes around it.
        EXPECT_FALSE(engine::NavMesh::SamplePosition({solid.x, 0.0f, solid.z}, 1.0f, 1, hit))
            << solid.x << " " << solid.z;
    }
}

// The level becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Arenas, ArenaStructureTest,
                         ::testing::Values(Arena{"Desert", false}, Arena{"Winter", false}, Arena{"City", true},
                                           Arena{"Canyon", false}, Arena{"Port", true}),
                         [](const auto& info) { return std::string(info.param.level); });

TEST_F(ArenaMapTest, ABrokenMapFileIsRefusedNamingTheFileAndTheField) {
    struct Case {
        // Path of the field to change, in JSON pointer form: "/spawns/2" is the third spawn, which
        // the message writes as spawns[2].
        const char* pointer;
        nlohmann::json value;  // null removes the field
        bool team;
        const char* error;
    };
    // The last rows add fields that the map format does not know. One differs from a real name
    // only in the case of a letter, so a misspelt field is reported instead of being passed over.
    const Case cases[] = {
        {"/spawns", nullptr, false, "Desert.json: spawns: missing"},
        {"/spawns/2", {1, 2}, false, "Desert.json: spawns[2]: expected three numbers"},
        {"/spawns/0/1", "up", false, "Desert.json: spawns[0]: expected three numbers"},
        {"/spawns", nlohmann::json::array(), false, "Desert.json: spawns: empty point set"},
        {"/spawnsSecondTeam", nullptr, true, "Desert.json: spawnsSecondTeam: missing"},
        {"/navigation/roundBig/3", {400, 0, 0}, false, "Desert.json: navigation.roundBig[3]: not on the ground"},
        {"/navigation/center", nullptr, false, "Desert.json: navigation.center: missing"},
        {"/ground", "flat", false, "Desert.json: ground: expected a list"},
        {"/ground/0/size", {240, 0, 240}, false, "Desert.json: ground[0].size: expected three positive numbers"},
        {"/pickUps/1/type", "Gold", false,
         "Desert.json: pickUps[1].type: expected one of Money, Health, Diamond, Fuel"},
        {"/drop/values", {30}, false, "Desert.json: drop.values: expected as many entries as drop.types"},
        {"/vehicleRoute", {{0, 0, 0}}, false, "Desert.json: vehicleRoute: a route needs at least two points"},
        {"/colors/ground", {2, 0, 0}, false, "Desert.json: colors.ground: colour channels lie in [0, 1]"},
        {"/spawn", {{0, 0, 0}}, false, "Desert.json: spawn: unknown field"},
        {"/navigation/roundbig", {{0, 0, 0}}, false, "Desert.json: navigation.roundbig: unknown field"},
        {"/buildings/0/angle", 90, false, "Desert.json: buildings[0].angle: unknown field"},
    };
    const nlohmann::json good = MapFile("Desert");
    std::string error;
    // The untouched map has to parse first, otherwise the refusals below would prove nothing about
    // the changed field.
    ASSERT_TRUE(ArenaMap::Parse(good, "Desert.json", false, error)) << error;
    for (const Case& c : cases) {
        // Each row starts from a new copy, so a single fault is present at a time.
        nlohmann::json broken = good;
        const nlohmann::json::json_pointer pointer(c.pointer);
        // Removal goes through the parent, which must be an object because the last part is erased
        // as a key. Assignment creates a field that does not exist yet, which is how the unknown
        // ones get in.
        if (c.value.is_null())
            broken[pointer.parent_pointer()].erase(pointer.back());
        else
            broken[pointer] = c.value;
        // Cleared so that a message left by the row before cannot pass for this one.
        error.clear();
        EXPECT_FALSE(ArenaMap::Parse(broken, "Desert.json", c.team, error)) << c.pointer;
        EXPECT_EQ(error, c.error) << c.pointer;
    }
    EXPECT_FALSE(ArenaMap::Parse(nlohmann::json::array(), "Desert.json", false, error));
    // `error` still held the last row's message before this call, so the match also shows that it
    // is overwritten. A fault in the document itself has no field path and is reported as (top).
    EXPECT_EQ(error, "Desert.json: (top): expected an object");
}

TEST_F(ArenaMapTest, ARefusedOrMissingMapIsLoggedAndTheHangarOpensInstead) {
    nlohmann::json broken = MapFile("Desert");
    broken["spawns"][2] = {1, 2};
    WriteAsset("maps/Desert", broken.dump());
    // The two levels fail in different ways: Desert has a spawn with two numbers, while Winter has
    // no file at all.
    std::filesystem::remove(engine::Resources::Get().AssetsDir() / "maps" / "Winter.json");
    for (const char* level : {"Desert", "Winter"}) {
        // Set to the level first, so that finding the hangar's name here afterwards shows that the
        // fallback changed it.
        StaticData::CurrentScene = level;
        EXPECT_EQ(Load(level), nullptr) << level;
        // Opening the hangar takes further frames after the refused load.
        Frames(2);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Hungar") << level;
        EXPECT_EQ(StaticData::CurrentScene, "Hungar");
    }
    // Looked for after both loads, so each message must name its own file to be told apart.
    EXPECT_TRUE(log.ContainsSubstring("Desert.json: spawns[2]: expected three numbers"));
    EXPECT_TRUE(log.ContainsSubstring("Winter.json: missing"));
}

TEST_F(ArenaMapTest, TheDesertFromAboveReadsAsAPlace) {
    // The size, the light and the camera values below all shape the picture. Changing any of them
    // calls for a new reference image.
    engine::Screen::SetResolution(400, 300, true);
    engine::RenderSettings::SetAmbientLight({0.35f, 0.35f, 0.4f, 1.0f});
    ASSERT_NE(Load("Desert"), nullptr);
    engine::Node* above = engine::Node::Create("Above");
    // High over the south edge, looking down across the arena: walls and buildings show their sunlit sides.
    above->SetPosition({0.0f, 150.0f, -175.0f});
    above->LookAt(Vector3(0.0f, 0.0f, 12.0f));
    auto* camera = above->AddComponent<engine::Camera>();
    camera->SetFieldOfView(56.0f);
    // The camera looks at a point 187 m ahead and 150 m down, about 240 m away, so the far plane
    // at 400 m leaves some 160 m beyond it.
    camera->SetFarClipPlane(400.0f);
    // Fills whatever part of the picture no geometry covers, so it belongs to the comparison too.
    camera->SetBackgroundColor({0.55f, 0.7f, 0.85f, 1.0f});
    const engine::PixelBuffer picture = engine::ScreenCapture::ReadScreen();
    testsupport::ExpectLikeReference(picture,
                                     testsupport::SourceDir() / "tests/game/match/reference/arena_desert_above.png");
}

}  // namespace
