/*
 * Checks how NavObstacle components cut holes into the service's mesh as they appear, move, change
 * size, get disabled or are destroyed. Each test starts from a freshly baked arena. A change is
 * picked up at the end of a frame and built during the next, so most checks come two frames after
 * it. They judge by the corner count of a path across the obstacle, by points on the mesh and by
 * the mesh's revision.
 */
#include "EngineFixture.h"
#include "NavTestMap.h"

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavObstacle.h"

using namespace engine;

namespace {

// The obstacle sits on the open ground south of the arena's wall, across the straight line below.
const Vector3 kFrom(-10, 0, -15), kTo(10, 0, -15);

class NavObstacleTest : public testsupport::EngineTest {
protected:
    NavObstacleTest() { NavMeshService::Get().SetMesh(navtest::BakeArena()); }

    static NavObstacle* MakeBox(const Vector3& position, const Vector3& size) {
        Node* node = Node::Create("obstacle");
        node->SetPosition(position);
        auto* obstacle = node->AddComponent<NavObstacle>();
        obstacle->SetSize(size);
        return obstacle;
    }
    static size_t StraightLineCorners() {
        NavMeshPath path;
        // 2 corners mean the line is free, more mean it bends round a hole.
        EXPECT_TRUE(NavMesh::CalculatePath(kFrom, kTo, 1, path));
        return path.Corners().size();
    }
    static int Revision() { return NavMeshService::Get().Mesh()->Revision(); }
};

TEST_F(NavObstacleTest, AnEnabledObstacleIsCutOutAtTheEndOfTheNextFrame) {
    NavObstacle* obstacle = MakeBox({0, 1, -15}, {4, 2, 4});
    EXPECT_EQ(StraightLineCorners(), 2u);  // not before the frame ends
    Frames(1);
    EXPECT_EQ(StraightLineCorners(), 2u);  // taken at its end, built during the next frame
    Frames(1);
    EXPECT_GT(StraightLineCorners(), 2u);
    EXPECT_FALSE(NavMesh::IsOnMesh({0, 0, -15}, 1));

    struct Step {
        const char* what;
        void (*apply)(NavObstacle&);
        bool cut;
    };
    // The steps share one obstacle and each starts from the state the last one left, so their
    // order matters. The final one stays cut, because the post stands right on the line and a size
    // below one cell must not make it vanish.
    const Step steps[] = {
        {"disabled", [](NavObstacle& o) { o.SetEnabled(false); }, false},
        {"enabled", [](NavObstacle& o) { o.SetEnabled(true); }, true},
        {"node deactivated", [](NavObstacle& o) { o.GetNode()->SetActive(false); }, false},
        {"node activated", [](NavObstacle& o) { o.GetNode()->SetActive(true); }, true},
        {"shrunk to a post thinner than a cell",
         [](NavObstacle& o) {
             o.SetSize({0.1f, 2, 0.1f});
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(*obstacle);
        Frames(2);
        EXPECT_EQ(StraightLineCorners() > 2u, step.cut);
    }
    // Destruction comes after the frame's carving: the cut is taken at the end of the next frame.
    Destroy(obstacle->GetNode());
    // Removal takes three frames in all instead of two, and the old cut is still there after the
    // second.
    Frames(2);
    EXPECT_GT(StraightLineCorners(), 2u);
    Frames(1);
    EXPECT_EQ(StraightLineCorners(), 2u);
}

TEST_F(NavObstacleTest, AMovingObstacleIsCutAgainOnlyPastTheThreshold) {
    NavObstacle* obstacle = MakeBox({0, 1, -15}, {4, 2, 4});
    Frames(2);
    // Read after the first cut is finished, or that cut itself would raise the revision and hide
    // what the small move does.
    const int cut = Revision();
    obstacle->GetNode()->Translate({0.05f, 0, 0});
    obstacle->GetNode()->Rotate({0, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(Revision(), cut);

    obstacle->GetNode()->SetPosition({8, 1, 5});
    Frames(2);
    EXPECT_GT(Revision(), cut);
    EXPECT_EQ(StraightLineCorners(), 2u);
    EXPECT_FALSE(NavMesh::IsOnMesh({8, 0, 5}, 1));
}

TEST_F(NavObstacleTest, ACapsuleCutsARoundHoleWithTheAgentRadiusAroundIt) {
    Node* node = Node::Create("post");
    node->SetPosition({5, 1, 5});
    auto* obstacle = node->AddComponent<NavObstacle>();
    obstacle->SetShape(NavObstacle::ObstacleShape::Capsule);
    obstacle->SetRadius(1.0f);
    Frames(2);
    // The hole reaches 1.0 + 0.5 = 1.5 m from the centre, so 1.3 m is off the mesh and 2.0 m,
    // tried along x and z, is on it.
    EXPECT_FALSE(NavMesh::IsOnMesh({5, 0, 5}, 1));
    EXPECT_FALSE(NavMesh::IsOnMesh({6.3f, 0, 5}, 1));  // within radius + agent radius
    EXPECT_TRUE(NavMesh::IsOnMesh({7.0f, 0, 5}, 1));
    EXPECT_TRUE(NavMesh::IsOnMesh({5, 0, 6.3f + 0.7f}, 1));
}

TEST_F(NavObstacleTest, ObstaclesPresentWhenAMeshArrivesAreCutIntoItAtOnce) {
    MakeBox({0, 1, -15}, {4, 2, 4});
    Frames(1);
    // This mesh comes uncut and no frame runs after it, so the detour has to come from SetMesh
    // cutting the obstacles already there.
    NavMeshService::Get().SetMesh(navtest::BakeArena());
    EXPECT_GT(StraightLineCorners(), 2u);
}

TEST_F(NavObstacleTest, AgentsPlanAgainWhenAnObstacleAppearsOnTheirWay) {
    Node* walker = Node::Create("agent");
    walker->SetPosition(kFrom);
    auto* agent = walker->AddComponent<NavAgent>();
    ASSERT_TRUE(agent->SetDestination(kTo));
    ASSERT_EQ(agent->Path().Corners().size(), 2u);
    MakeBox({0, 1, -15}, {4, 2, 4});
    // Two frames bring the cut and the third leaves the agent time to react; the destination is
    // not set again.
    Frames(3);
    EXPECT_GT(agent->Path().Corners().size(), 2u);
}

// Obstacles wandering over the map frame by frame, as wrecks and tanks do: the mesh after every frame, read
// through its revision, polygons and paths across it, comes out the same with one carving thread and with several.
TEST_F(NavObstacleTest, CarvingComesOutTheSameWithOneThreadAndWithSeveral) {
    auto play = [this](int threads) {
        NavMeshService::Get().SetMesh(navtest::BakeArena());
        NavMeshService::Get().SetCarvingThreads(threads);
        std::vector<NavObstacle*> obstacles;
        for (int i = 0; i < 4; ++i)
            obstacles.push_back(MakeBox({-12.0f + 8.0f * i, 1, -15}, {3, 2, 3}));
        uint32_t seed = 7u;
        auto next = [&seed] {
            // The seed starts at 7 in both runs, so they draw the same numbers. The unsigned
            // product wraps round by definition, the top 24 bits fit a float exactly, and the
            // result lies in [-0.5, 0.5), which moves an obstacle by at most 1 m per axis and
            // frame.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f;
        };
        std::vector<float> seen;
        for (int frame = 0; frame < 40; ++frame) {
            for (NavObstacle* o : obstacles)
                o->GetNode()->Translate({next() * 2.0f, 0, next() * 2.0f});
            // Disabled half-way, so the run also covers a hole that closes for good.
            if (frame == 20) obstacles[1]->SetEnabled(false);
            Frames(1);
            const auto& mesh = *NavMeshService::Get().Mesh();
            seen.push_back(static_cast<float>(mesh.Revision()));
            seen.push_back(static_cast<float>(mesh.PolygonCount()));
            NavMeshPath path;
            // The result is not checked: an obstacle may cover one end, and then no corners are
            // recorded, which has to happen in both runs alike.
            NavMesh::CalculatePath(kFrom, kTo, 1, path);
            for (const Vector3& corner : path.Corners())
                seen.insert(seen.end(), {corner.x, corner.y, corner.z});
        }
        EXPECT_GT(NavMeshService::Get().Mesh()->Revision(), 20) << "the obstacles were cut again and again";
        // Removed at once, since SetMesh cuts the obstacles it finds and leftovers from the first
        // run would alter the second.
        for (NavObstacle* o : obstacles)
            DestroyImmediate(o->GetNode());
        return seen;
    };
    const std::vector<float> one = play(1);
    EXPECT_EQ(play(4), one);
}

}  // namespace

namespace {

// A game obstacle that overrides the lifecycle without calling the base still carves.
struct SilentObstacle : NavObstacle {
    int enables = 0;
    // Neither override calls the base, so carving cannot depend on these two hooks. The count
    // proves that the override did run.
    void OnEnable() override { ++enables; }
    void OnDisable() override {}
};

TEST_F(NavObstacleTest, ASubclassSkippingTheBaseLifecycleIsStillCutOut) {
    Node* node = Node::Create("obstacle");
    node->SetPosition({0, 1, -15});
    auto* obstacle = node->AddComponent<SilentObstacle>();
    obstacle->SetSize({4, 2, 4});
    Frames(2);
    EXPECT_EQ(obstacle->enables, 1);
    EXPECT_GT(StraightLineCorners(), 2u);
    obstacle->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(StraightLineCorners(), 2u);
}

}  // namespace
