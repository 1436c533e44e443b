/*
 * Bakes meshes through NavMeshService from the colliders of a scene, then checks which colliders
 * count, where their holes land and what NavMesh queries answer once the mesh is gone. LoadAndBake
 * registers a scene whose builder places the nodes first and bakes last, because the bake works
 * from the nodes and colliders present at that moment. The tests then query the service's current
 * mesh through the static NavMesh calls.
 */
#include "EngineFixture.h"
#include "NavTestMap.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <memory>

using namespace engine;

namespace {

class NavMeshServiceTest : public testsupport::EngineTest {
protected:
    // Loads a scene made by `build` and bakes its mesh at the end of the build, as a battle scene does.
    bool LoadAndBake(const std::function<void(Scene&)>& build) {
        bool baked = false;
        // The builder writes to the local baked by reference, so the scene has to be built before
        // this function returns; the frame run below sees to that. If the bake fails, baked is
        // false.
        Rt().Scenes().RegisterScene("NavScene", [&, build](Scene& scene) {
            build(scene);
            baked = NavMeshService::Get().BakeScene(navtest::Settings());
        });
        SceneManager::LoadScene("NavScene");
        Frames(1);
        return baked;
    }

    static Node* Place(const char* name, Node* parent, const Vector3& position) {
        Node* node = Node::Create(name, parent);
        node->SetPosition(position);
        return node;
    }

    static size_t Corners(const Vector3& from, const Vector3& to) {
        NavMeshPath path;
        // 0 stands for no path, 2 for a straight line and more for a way round, so one number
        // tells the three cases apart.
        return NavMesh::CalculatePath(from, to, 1, path) ? path.Corners().size() : 0;
    }
};

// 40 x 40 m of ground as a box whose top is at height 0, under a walkable marker.
Node* MarkedGround(Scene& scene) {
    Node* map = scene.CreateNode("Map");
    // The mark sits on the parent and covers the colliders of its children; Ground carries none of
    // its own.
    map->AddComponent<NavStatic>();
    Node::Create("Ground", map)->AddComponent<BoxCollider>(Vector3(40, 1, 40), Vector3(0, -0.5f, 0));
    return map;
}

TEST_F(NavMeshServiceTest, BakeSceneTakesOnlyMarkedSolidCollidersOfActiveNodes) {
    ASSERT_TRUE(LoadAndBake([](Scene& scene) {
        Node* map = MarkedGround(scene);
        Node* wall = Place("Wall", map, {0, 1, 0});
        // The wall's own mark takes precedence over the Map's, which keeps its top at height 2 off
        // the mesh.
        wall->AddComponent<NavStatic>(NavArea::NotWalkable);
        wall->AddComponent<BoxCollider>(Vector3(2, 2, 20));
        // Blocks along z = -15 that the bake must leave out.
        Place("Trigger", map, {-5, 1, -15})->AddComponent<BoxCollider>(Vector3(3, 2, 3))->SetIsTrigger(true);
        Node* hidden = Place("Hidden", map, {0, 1, -15});
        hidden->AddComponent<BoxCollider>(Vector3(3, 2, 3));
        hidden->SetActive(false);
        Place("Unmarked", nullptr, {5, 1, -15})->AddComponent<BoxCollider>(Vector3(3, 2, 3));
        Place("Disabled", map, {8, 1, -15})->AddComponent<BoxCollider>(Vector3(3, 2, 3))->SetEnabled(false);
    }));
    ASSERT_TRUE(NavMeshService::Get().Mesh());
    // The four blocks, at x = -5, 0, 5 and 8, each lie across the line z = -15. Had one of them
    // been baked, the path would bend and have more than two corners. The wall, checked next,
    // shows that marked colliders do count.
    EXPECT_EQ(Corners({-10, 0, -15}, {10, 0, -15}), 2u);
    EXPECT_GT(Corners({-10, 0, 0}, {10, 0, 0}), 2u);
    EXPECT_FALSE(NavMesh::IsOnMesh({0, 2, 0}, 1));
}

TEST_F(NavMeshServiceTest, EveryColliderKindIsPlacedByItsNodesPose) {
    struct Obstacle {
        const char* what;
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
        std::function<void(Node&)> add;
        Vector3 inside;  // offsets from the position, across the ground (a positive yaw turns +x toward -z)
        Vector3 outside;
    };
    // The offsets are set against the size plus the 0.5 m agent radius. The scaled box is 1 * 3 =
    // 3 m wide, so 1.2 is within its half of 1.5 and 2.5 is beyond 1.5 + 0.5 = 2; without the
    // scale the hole would end at 1.0 and leave 1.2 on the mesh. The turned box reaches 3 m each
    // way, and (1.8, -1.8) is 2.55 m along it; a turn the other way would swap both results.
    const std::vector<Obstacle> obstacles = {
        {"sphere, scaled",
         {-12, 1, 8},
         {},
         {2, 2, 2},
         [](Node& n) { n.AddComponent<SphereCollider>(0.5f); },
         {0.6f, 0, 0},
         {2.2f, 0, 0}},
        {"capsule",
         {-6, 1.5f, 8},
         {},
         {1, 1, 1},
         [](Node& n) { n.AddComponent<CapsuleCollider>(0.75f, 3.0f); },
         {0.5f, 0, 0.5f},
         {2.0f, 0, 0}},
        {"capsule lying along x",
         {0, 0.5f, 8},
         {},
         {1, 1, 1},
         [](Node& n) { n.AddComponent<CapsuleCollider>(0.5f, 5.0f, 0); },
         {2.0f, 0, 0},
         {0, 0, 1.8f}},
        {"cylinder off its node's centre",
         {6, 1, 8},
         {},
         {1, 1, 1},
         [](Node& n) { n.AddComponent<CylinderCollider>(1.0f, 2.0f, 1, Vector3(0, 0, 2)); },
         {0, 0, 2.5f},
         {0, 0, -0.8f}},
        {"box turned 45 degrees",
         {12, 1, 8},
         {0, 45, 0},
         {1, 1, 1},
         [](Node& n) { n.AddComponent<BoxCollider>(Vector3(6, 2, 1)); },
         {1.8f, 0, -1.8f},
         {1.8f, 0, 1.8f}},
        {"box scaled by its node",
         {12, 1, -8},
         {},
         {3, 1, 3},
         [](Node& n) { n.AddComponent<BoxCollider>(Vector3(1, 2, 1)); },
         {1.2f, 0, 0},
         {2.5f, 0, 0}},
    };
    ASSERT_TRUE(LoadAndBake([&](Scene& scene) {
        // The ground as a mesh, as maps model it.
        Node* map = scene.CreateNode("Map");
        map->AddComponent<NavStatic>();
        auto ground = std::make_shared<Mesh>();
        ground->vertices = {{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
        ground->indices = {0, 1, 2, 0, 2, 3};
        Node::Create("Ground", map)->AddComponent<MeshCollider>(ground);
        Node* props = Node::Create("Props", map);
        props->AddComponent<NavStatic>(NavArea::NotWalkable);
        for (const Obstacle& o : obstacles) {
            Node* node = Place(o.what, props, o.position);
            node->SetEulerAngles(o.euler);
            node->SetLocalScale(o.scale);
            o.add(*node);
        }
    }));
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE(o.what);
        // The obstacles' centres are at different heights, while the offsets count from the ground
        // under them.
        const Vector3 ground(o.position.x, 0, o.position.z);
        EXPECT_FALSE(NavMesh::IsOnMesh(ground + o.inside, 1));
        EXPECT_TRUE(NavMesh::IsOnMesh(ground + o.outside, 1));
    }
}

TEST_F(NavMeshServiceTest, TheMeshGoesWithItsScene) {
    ASSERT_TRUE(LoadAndBake([](Scene& scene) { MarkedGround(scene); }));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, 1, 1, hit));

    Rt().Scenes().RegisterScene("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
    Frames(1);
    EXPECT_FALSE(NavMeshService::Get().Mesh());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.5f, 0}, 1, 1, hit));
    // hit still held the result from before the scene change, so the failed query must have reset
    // it.
    EXPECT_FALSE(hit.hit);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, 1, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
    // Without a mesh a ray counts as blocked at its start, the same answer as for a start off the
    // mesh.
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, 1, hit));
    EXPECT_EQ(hit.position, Vector3(-5, 0, 0));
    EXPECT_FALSE(NavMesh::IsOnMesh({0, 0, 0}, 1));
}

TEST_F(NavMeshServiceTest, ASceneWithNothingMarkedBakesNoMesh) {
    EXPECT_FALSE(LoadAndBake([](Scene& scene) {
        Place("Ground", nullptr, {0, -0.5f, 0})->AddComponent<BoxCollider>(Vector3(40, 1, 40));
        (void)scene;
    }));
    EXPECT_FALSE(NavMeshService::Get().Mesh());
    // LoadAndBake would also return false if the builder had not run; the logged message shows
    // that the bake was tried and refused.
    EXPECT_TRUE(log.ContainsSubstring("NavMesh bake of scene \"NavScene\" failed"));
}

}  // namespace
