/*
 * Drives a NavAgent over a small baked arena with a wall in it and checks its path, motion and
 * placement frame by frame. The fixture installs the mesh, and tests make an agent on a node, give
 * it a destination and let frames run, since motion happens only as frames pass. Agents that go
 * from x = -10 to 10 at z = 0 have to walk round the wall; at z = -15 the way is straight.
 */
#include "EngineFixture.h"
#include "NavTestMap.h"

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshService.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

class NavAgentTest : public testsupport::EngineTest {
protected:
    // GoogleTest builds a new fixture for each test, so the mesh is set anew each time and a test
    // that clears it doesn't affect the next.
    NavAgentTest() { NavMeshService::Get().SetMesh(navtest::BakeArena()); }

    // The position is set before the component is added because the agent is placed on the mesh as
    // it is added; tests rely on that without running a frame. Setting it afterwards would count
    // as moving the node by hand.
    NavAgent* MakeAgent(const Vector3& position) {
        Node* node = Node::Create("agent");
        node->SetPosition(position);
        return node->AddComponent<NavAgent>();
    }

    // Frames of 1/60 s until the agent is within `distance` of its path's end, at most `seconds` of game time.
    float WalkUntilWithin(NavAgent& agent, float distance, float seconds) {
        // A result of at least `seconds` means the time ran out, so callers check for less. An
        // agent without a path never counts as near its end; the loop then runs to the limit.
        float elapsed = 0.0f;
        while (elapsed < seconds && !(agent.HasPath() && agent.RemainingDistance() <= distance)) {
            Frames(1);
            elapsed += 1.0f / 60.0f;
        }
        return elapsed;
    }
};

// Leaves height out, so a node that stands slightly above or below the target still counts as
// having reached it.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A copy of a walking agent keeps how it walks, not where it goes: it stands where its node is and plans its own path.
TEST_F(NavAgentTest, ACopyHasTheSettingsButNotThePathNorTheMotion) {
    NavAgent* agent = MakeAgent({-10, 0, 0});
    agent->SetSpeed(5.0f);
    agent->SetStoppingDistance(0.5f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    // Half a second of walking gives the original a path and a velocity, so the checks on the copy
    // show that these were really left behind.
    Frames(30);
    ASSERT_GT(Vec3::Magnitude(agent->Velocity()), 0.0f);

    // The parent is inactive before the copy is made, so the copy doesn't enable yet. That gives a
    // moment to look at its settings before it is placed on the mesh.
    Node* shelf = Node::Create("shelf");
    shelf->SetActive(false);
    auto* copy = Instantiate(agent->GetNode(), shelf)->GetComponent<NavAgent>();
    EXPECT_FLOAT_EQ(copy->Speed(), 5.0f);
    EXPECT_FLOAT_EQ(copy->StoppingDistance(), 0.5f);
    EXPECT_FALSE(copy->HasPath());
    EXPECT_TRUE(copy->Path().Corners().empty());
    EXPECT_EQ(copy->Velocity(), Vector3(0.0f));
    EXPECT_FALSE(copy->IsOnNavMesh()) << "placed when it enables";
    shelf->SetActive(true);
    EXPECT_TRUE(copy->IsOnNavMesh());
    EXPECT_FALSE(copy->HasPath());
    EXPECT_TRUE(agent->HasPath()) << "the original walks on";
}

TEST_F(NavAgentTest, WalksRoundTheWallAtItsSpeedFacingWhereItGoes) {
    NavAgent* agent = MakeAgent({-10, 0, 0});
    Node* node = agent->GetNode();
    const Vector3 target(10, 0, 0);
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    // A detour needs at least the start, two corners at the wall's end and the target. The
    // straight distance is 20, so a planned length above 30 confirms that the path goes round.
    ASSERT_GE(agent->Path().Corners().size(), 4u);
    const float planned = agent->RemainingDistance();
    EXPECT_GT(planned, 30.0f);

    float fastest = 0.0f;
    bool facedTheMotion = false;
    // The limit is 20 seconds of game time, so an agent that gets stuck fails the checks below
    // instead of hanging the test.
    for (int frame = 0; frame < 60 * 20 && agent->RemainingDistance() > 0.05f; ++frame) {
        Frames(1);
        const Vector3 p = node->Position();
        ASSERT_FALSE(std::fabs(p.x) < 1.2f && std::fabs(p.z) < 10.2f)
            << "walked into the wall at " << p.x << ", " << p.z;
        fastest = std::max(fastest, Vec3::Magnitude(agent->Velocity()));
        // Facing is judged only above speed 3, and one good frame is enough, because the agent
        // needs time to turn at the start and at corners. A dot product of 0.95 allows about 18
        // degrees.
        if (Vec3::Magnitude(agent->Velocity()) > 3.0f &&
            glm::dot(node->Forward(), Vec3::Normalized(agent->Velocity())) > 0.95f)
            facedTheMotion = true;
    }
    EXPECT_LE(agent->RemainingDistance(), 0.05f);
    EXPECT_LT(FlatDistance(node->Position(), target), 0.1f);
    EXPECT_LE(fastest, agent->Speed() + 1e-3f);
    EXPECT_GT(fastest, agent->Speed() - 0.1f);
    EXPECT_TRUE(facedTheMotion);
    // Arrived: it brakes to a stop and stays.
    Frames(60);
    EXPECT_EQ(agent->Velocity(), Vector3(0.0f));
    EXPECT_EQ(agent->DesiredVelocity(), Vector3(0.0f));
    EXPECT_LT(FlatDistance(node->Position(), target), 0.1f);
}

TEST_F(NavAgentTest, DesiredVelocityHeadsForTheNextCornerAndStopsShortAtTheStoppingDistance) {
    NavAgent* agent = MakeAgent({-10, 0, -15});
    agent->SetStoppingDistance(2.0f);
    ASSERT_TRUE(agent->SetDestination({10, 0, -15}));
    // Checked before any frame has run: the desired velocity is at full speed along x as soon as
    // the path exists.
    EXPECT_NEAR(agent->DesiredVelocity().x, agent->Speed(), 1e-3f);
    EXPECT_NEAR(agent->DesiredVelocity().z, 0.0f, 1e-3f);

    WalkUntilWithin(*agent, 2.0f, 20.0f);
    Frames(60);
    // The remaining distance still runs to the destination itself, not to the stopping point, so
    // it settles near 2 and not near 0.
    EXPECT_NEAR(agent->RemainingDistance(), 2.0f, 0.1f);
    EXPECT_EQ(agent->Velocity(), Vector3(0.0f));
}

TEST_F(NavAgentTest, IsStoppedHaltsTheAgentUntilReleased) {
    NavAgent* agent = MakeAgent({-10, 0, -15});
    ASSERT_TRUE(agent->SetDestination({10, 0, -15}));
    Frames(60);
    agent->SetIsStopped(true);
    Frames(60);  // time to brake
    const Vector3 held = agent->GetNode()->Position();
    Frames(30);
    // Exact equality is meant: once braked, a stopped agent must not creep at all.
    EXPECT_EQ(agent->GetNode()->Position(), held);
    EXPECT_EQ(agent->DesiredVelocity(), Vector3(0.0f));
    agent->SetIsStopped(false);
    // No new destination is given, so arriving shows that the path outlasted the stop.
    EXPECT_LT(WalkUntilWithin(*agent, 0.05f, 20.0f), 20.0f);
}

TEST_F(NavAgentTest, OffTheMeshItTakesNoDestinationUntilWarpedOnto) {
    NavAgent* agent = MakeAgent({100, 0, 100});
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent->HasPath());

    // A failed warp must leave the node where it was.
    EXPECT_FALSE(agent->Warp({60, 0, 60}));
    EXPECT_EQ(agent->GetNode()->Position(), Vector3(100, 0, 100));
    ASSERT_TRUE(agent->Warp({-5, 0.5f, -5}));
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The distance includes height, so this also shows that the agent was dropped from 0.5 onto
    // the mesh.
    EXPECT_LT(Vec3::Distance(agent->GetNode()->Position(), {-5, 0, -5}), 0.15f);
    EXPECT_TRUE(agent->SetDestination({5, 0, 5}));

    // A target too far from the mesh is refused and the present path kept.
    const auto corners = agent->Path().Corners();
    EXPECT_FALSE(agent->SetDestination({5, 10, 5}));
    EXPECT_EQ(agent->Path().Corners(), corners);
}

TEST_F(NavAgentTest, NodeMovedByHandPlacesTheAgentAnewAndReplans) {
    NavAgent* agent = MakeAgent({-10, 0, -15});
    ASSERT_TRUE(agent->SetDestination({10, 0, -15}));
    Frames(10);
    // From the wall's other side the way to the target goes round it.
    agent->GetNode()->SetPosition({-10, 0.5f, 5});
    // The agent notices the node's new position during a frame, not when it is set.
    Frames(1);
    ASSERT_TRUE(agent->HasPath());
    EXPECT_LT(FlatDistance(agent->Path().Corners().front(), {-10, 0, 5}), 0.15f);
    // A straight path has 2 corners, so more than 2 means the way was planned again from the new
    // side of the wall.
    EXPECT_GT(agent->Path().Corners().size(), 2u);

    // Moved off the mesh, it is off until it is back.
    agent->GetNode()->SetPosition({60, 0, 60});
    Frames(1);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->Velocity(), Vector3(0.0f));
    EXPECT_EQ(agent->GetNode()->Position(), Vector3(60, 0, 60));
    agent->GetNode()->SetPosition({-10, 0, -15});
    Frames(1);
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The destination was set only once, at the start. A fresh two-corner path shows that the
    // agent remembered it while off the mesh.
    EXPECT_EQ(agent->Path().Corners().size(), 2u);
}

TEST_F(NavAgentTest, WithoutUpdatePositionOnlyTheAgentMoves) {
    NavAgent* agent = MakeAgent({-10, 0, -15});
    agent->SetUpdatePosition(false);
    agent->SetUpdateRotation(false);
    ASSERT_TRUE(agent->SetDestination({10, 0, -15}));
    Frames(60);
    EXPECT_EQ(agent->GetNode()->Position(), Vector3(-10, 0, -15));
    EXPECT_EQ(agent->GetNode()->Rotation(), Quat::Identity());
    // The agent's own position has advanced more than 1 from -10 although its node stayed put;
    // code that moves the node itself can follow NextPosition.
    EXPECT_GT(agent->NextPosition().x, -9.0f);
}

TEST_F(NavAgentTest, WithoutAMeshTheAgentIsOffIt) {
    NavAgent* agent = MakeAgent({-10, 0, -15});
    ASSERT_TRUE(agent->SetDestination({10, 0, -15}));
    NavMeshService::Get().Clear();
    Frames(1);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->Velocity(), Vector3(0.0f));
    EXPECT_FALSE(agent->SetDestination({10, 0, -15}));

    // Disabled, it drops its path.
    NavMeshService::Get().SetMesh(navtest::BakeArena());
    // No frame runs after the new mesh is set, so the agent must be able to use it at once.
    ASSERT_TRUE(agent->SetDestination({10, 0, -15}));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({10, 0, -15}));
}

}  // namespace
