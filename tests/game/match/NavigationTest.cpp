#include "tests/engine/nav/NavTestMap.h"
#include "tests/game/battle/MapObjectFixture.h"

#include "EngineFixture.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshService.h"
#include "game/battle/match/DuelRespController.h"
#include "game/battle/match/EnemyRespPoint.h"
#include "game/battle/match/RandomNavigation.h"
#include "game/battle/match/StaticNavigation.h"
#include "game/battle/match/TeamDuelRespController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"
#include "game/content/ArenaSceneBuilder.h"
#include "game/content/MapObjectTemplates.h"

#include <vector>

namespace {

using engine::Vector3;

// A navigation component with its three point sets, on the small baked test arena when asked: 40 x 40 m of ground,
// a wall along z from -10 to 10 at x = 0 and a closed pen around (15, 15).
class NavigationTest : public testsupport::EngineTest {
protected:
    NavigationTest() {
        engine::Node* root = engine::Node::Create("Navigation");
        navigation = root->AddComponent<StaticNavigation>();
        navigation->RoundBig = Set("RoundBig", root);
        navigation->RoundSmall = Set("RoundSmall", root);
        navigation->OtherPoints = Set("OtherPoints", root);
    }

    static EnemyRespPoint* Set(const char* name, engine::Node* parent) {
        return engine::Node::Create(name, parent)->AddComponent<EnemyRespPoint>();
    }

    static void Bake() { engine::NavMeshService::Get().SetMesh(navtest::BakeArena()); }

    StaticNavigation* navigation = nullptr;
};

TEST_F(NavigationTest, CandidatesScoreByDistanceAndTurnInsideTheStrictBand) {
    struct Case {
        Vector3 point;
        float recomendedDot;
        bool candidate;
        float score;
    };
    // From the origin facing +z, band 20 to 80.
    const Case cases[] = {
        {{0, 0, 30}, 1.0f, true, 30.0f},         // straight ahead: its distance
        {{30, 0, 0}, 1.0f, true, 330.0f},        // to the side: 11 d
        {{0, 0, -30}, 1.0f, true, 930.0f},       // behind: 31 d
        {{-30, 0, -1e-3f}, 1.0f, true, 630.0f},  // just behind the side: the behind term already counts
        {{30, 0, 0}, 0.0f, true, 30.0f},         // the side when the side is what is asked for
        {{0, 0, 30}, 0.0f, true, 330.0f},        //  ... then ahead is off by a whole dot
        {{0, 0, 20}, 1.0f, false, 0.0f},         // at the lower edge
        {{0, 0, 80}, 1.0f, false, 0.0f},         // at the upper edge
        {{0, 0, 20.01f}, 1.0f, true, 20.01f},    // just inside
        {{0, 0, 79.99f}, 1.0f, true, 79.99f},    //  ... at both ends
        {{0, 0, 10}, 1.0f, false, 0.0f},         // too near
        {{0, 0, 100}, 1.0f, false, 0.0f},        // too far
    };
    for (const Case& c : cases) {
        navigation->OtherPoints->Points = {c.point};
        const auto candidates = navigation->NearestPoints({0, 0, 0}, {navigation->OtherPoints.Get()}, 20.0f, 80.0f,
                                                          {0, 0, 2}, c.recomendedDot);
        ASSERT_EQ(candidates.size(), c.candidate ? 1u : 0u) << c.point.x << " " << c.point.z;
        if (!c.candidate) continue;
        EXPECT_NEAR(candidates[0].Key, c.score, c.score * 1e-3f) << c.point.x << " " << c.point.z;
        EXPECT_EQ(candidates[0].Value, c.point);
    }
}

TEST_F(NavigationTest, CandidatesOfSeveralSetsComeBestFirstAndMissingSetsAreSkipped) {
    navigation->RoundBig->Points = {{0, 0, -30}, {30, 0, 0}};
    navigation->RoundSmall->Points = {{0, 0, 50}, {5, 0, 0}};
    const auto candidates = navigation->NearestPoints(
        {0, 0, 0}, {navigation->RoundBig.Get(), nullptr, navigation->RoundSmall.Get()}, 20.0f, 80.0f, {0, 0, 1}, 1.0f);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].Value, Vector3(0, 0, 50));
    EXPECT_EQ(candidates[1].Value, Vector3(30, 0, 0));
    EXPECT_EQ(candidates[2].Value, Vector3(0, 0, -30));
    EXPECT_TRUE(navigation->NearestPoints({0, 0, 0}, {}, 20.0f, 80.0f, {0, 0, 1}, 1.0f).empty());
}

TEST_F(NavigationTest, AFreePointIsTheBestOneReachableWithoutATurn) {
    Bake();
    const Vector3 from(-5, 0, 0);
    const Vector3 behindTheWall(5, 0, 0);  // straight ahead, but the path turns round the wall's end
    const Vector3 inThePen(15, 0, 15);     // closed in: only a partial path leads there
    const Vector3 clear(-5, 0, -18);       // to the side, on open ground
    navigation->RoundBig->Points = {behindTheWall};
    navigation->RoundSmall->Points = {inThePen};
    navigation->OtherPoints->Points = {clear};
    // The argument's dot is ignored: a point straight ahead is always preferred.
    EXPECT_EQ(navigation->GetFreePoint(from, 5.0f, 30.0f, {1, 0, 0}, -1.0f), clear);

    navigation->OtherPoints->Points.clear();
    EXPECT_EQ(navigation->GetFreePoint(from, 5.0f, 30.0f, {1, 0, 0}, 1.0f), from);
    // Straight in reach, but off the mesh's reach from a start that floats more than 2 m above it.
    navigation->OtherPoints->Points = {clear};
    EXPECT_EQ(navigation->GetFreePoint({-5, 3, 0}, 1.0f, 30.0f, {1, 0, 0}, 1.0f), Vector3(-5, 3, 0));
}

TEST_F(NavigationTest, WithoutAMeshOrPointsTheStartComesBack) {
    const Vector3 from(-5, 0, 0);
    navigation->OtherPoints->Points = {{-5, 0, -18}};
    navigation->RoundBig->Points = {{-5, 0, -18}};
    navigation->RoundSmall->Points = {{-5, 0, 18}};
    EXPECT_EQ(navigation->GetFreePoint(from, 5.0f, 30.0f, {1, 0, 0}, 1.0f), from);
    EXPECT_EQ(navigation->GetRound(from, 5.0f, 30.0f, {1, 0, 0}, 1.0f), from);
    Bake();
    navigation->RoundBig->Points.clear();
    navigation->RoundSmall->Points.clear();
    navigation->OtherPoints->Points.clear();
    EXPECT_EQ(navigation->GetFreePoint(from, 5.0f, 30.0f, {1, 0, 0}, 1.0f), from);
    EXPECT_EQ(navigation->GetRound(from, 5.0f, 30.0f, {1, 0, 0}, 1.0f), from);
}

TEST_F(NavigationTest, ALongerCircuitGivesItsBestPointWithoutAPathTest) {
    Bake();
    const Vector3 from(-5, 0, 0);
    // Big holds three candidates, the best one behind the wall; small holds two.
    navigation->RoundBig->Points = {{-5, 0, -18}, {5, 0, 0}, {-5, 0, 18}};
    navigation->RoundSmall->Points = {{-15, 0, 10}, {-15, 0, -10}};
    EXPECT_EQ(navigation->GetRound(from, 5.0f, 30.0f, {1, 0, 0}, 1.0f), Vector3(5, 0, 0));
    navigation->RoundBig->Points = {{-15, 0, 10}};
    navigation->RoundSmall->Points = {{5, 0, 0}, {-5, 0, 18}};
    EXPECT_EQ(navigation->GetRound(from, 5.0f, 30.0f, {1, 0, 0}, 1.0f), Vector3(5, 0, 0));
}

TEST_F(NavigationTest, CircuitsOfEqualLengthGiveAReachablePointOfEither) {
    Bake();
    const Vector3 from(-5, 0, 0);
    const Vector3 behindTheWall(5, 0, 0), inThePen(15, 0, 15), south(-5, 0, -18), north(-5, 0, 18);
    struct Case {
        std::vector<Vector3> big, small;
        std::vector<Vector3> answers;  // every answer the random draw may give
    };
    const Case cases[] = {
        {{behindTheWall}, {south}, {south}},
        {{south}, {behindTheWall}, {south}},
        {{behindTheWall}, {inThePen}, {from}},
        // At index 0 neither is reachable, so index 1 decides.
        {{behindTheWall, north}, {inThePen, {-5, 0, 25}}, {north}},
        {{north}, {south}, {north, south}},
    };
    for (const Case& c : cases) {
        navigation->RoundBig->Points = c.big;
        navigation->RoundSmall->Points = c.small;
        std::vector<Vector3> seen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            engine::Random::InitState(seed);
            const Vector3 answer = navigation->GetRound(from, 5.0f, 40.0f, {1, 0, 0}, 1.0f);
            ASSERT_NE(std::find(c.answers.begin(), c.answers.end(), answer), c.answers.end())
                << answer.x << " " << answer.z;
            if (std::find(seen.begin(), seen.end(), answer) == seen.end()) seen.push_back(answer);
        }
        EXPECT_EQ(seen.size(), c.answers.size()) << "each possible answer comes up";
    }
}

TEST_F(NavigationTest, RandomNavigationKnowsItsBordersWhileItLives) {
    engine::Node* arena = engine::Node::Create("Arena");
    arena->SetActive(false);
    auto* random = arena->AddComponent<RandomNavigation>();
    const auto corner = [&](const char* name, const Vector3& p) {
        engine::Node* node = engine::Node::Create(name, arena);
        node->SetPosition(p);
        return engine::Ref<engine::Node>(node);
    };
    random->LeftTop = corner("LeftTop", {-10, 0, 10});
    random->RightTop = corner("RightTop", {10, 0, 10});
    random->LeftBot = corner("LeftBot", {-10, 0, -10});
    random->RightBot = corner("RightBot", {10, 0, -10});
    random->Center = corner("Center", {1, 0, 2});
    EXPECT_EQ(RandomNavigation::center(), Vector3(0.0f));
    EXPECT_FALSE(RandomNavigation::CheckBorder({0, 0, 0}));
    arena->SetActive(true);
    EXPECT_EQ(RandomNavigation::center(), Vector3(1, 0, 2));
    const std::pair<Vector3, bool> cases[] = {
        {{0, 0, 0}, true},    {{9, 5, -9}, true},   {{10, 0, 0}, true},  {{11, 0, 0}, false},
        {{0, 0, -11}, false}, {{-11, 0, 0}, false}, {{0, 0, 11}, false},
    };
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(RandomNavigation::CheckBorder(point), inside) << point.x << " " << point.z;

    // Without a mesh nothing is found and the point itself comes back; with one, a point beside it on the ground.
    EXPECT_EQ(RandomNavigation::GetPoint({-15, 0, 0}, {-15, 0, -15}, 1.0f, 3.0f), Vector3(-15, 0, -15));
    Bake();
    const Vector3 beside = RandomNavigation::GetPoint({-15, 0, 0}, {-15, 0, -15}, 1.0f, 3.0f);
    EXPECT_NEAR(beside.z, -15.0f, 1.0f);
    EXPECT_LE(std::abs(beside.x + 15.0f), 3.0f + 1.0f);

    engine::DestroyImmediate(arena);
    EXPECT_EQ(RandomNavigation::center(), Vector3(0.0f));
}

// The real arenas, loaded as the game loads them: from every spawn a bot finds a free point and a circuit point.
class NavigationArenaTest : public testsupport::MapObjectTest, public ::testing::WithParamInterface<const char*> {
protected:
    NavigationArenaTest() {
        Korvalde::Content::RegisterMapObjectTemplates(engine::Resources::Get());
        Rt().Scenes().RegisterScene("Hungar", [](engine::Scene& scene) { scene.CreateNode("Hangar"); });
    }
};

TEST_P(NavigationArenaTest, EverySpawnFindsAFreePointAndACircuitPoint) {
    Korvalde::Content::ArenaSceneBuilder::RegisterArenaScenes(Rt());
    ASSERT_TRUE(engine::SceneManager::LoadScene(GetParam()));
    Frames(1);
    auto* world = engine::FindObjectOfType<WorldController>();
    ASSERT_NE(world, nullptr);
    StaticNavigation* navigation = world->StaticNavigation.Get();
    ASSERT_NE(navigation, nullptr);
    auto* respawn = world->GetNode()->GetComponent<DuelRespController>();
    ASSERT_NE(respawn, nullptr);
    std::vector<engine::Ref<engine::Node>> spawns = respawn->RespPoints->waypoints;
    if (auto* team = dynamic_cast<TeamDuelRespController*>(respawn))
        spawns.insert(spawns.end(), team->RespPointsSecondTeam->waypoints.begin(),
                      team->RespPointsSecondTeam->waypoints.end());
    ASSERT_FALSE(spawns.empty());
    for (const auto& spawn : spawns) {
        const Vector3 from = spawn->Position();
        const Vector3 forward = spawn->Forward();
        const Vector3 free = navigation->GetFreePoint(from, 20.0f, 80.0f, forward, 1.0f);
        const float freeDistance = glm::distance(from, free);
        EXPECT_TRUE(freeDistance > 20.0f && freeDistance < 80.0f) << from.x << " " << from.z;
        const Vector3 round = navigation->GetRound(from, 20.0f, 200.0f, forward, 1.0f);
        const float roundDistance = glm::distance(from, round);
        EXPECT_TRUE(roundDistance > 20.0f && roundDistance < 200.0f) << from.x << " " << from.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Arenas, NavigationArenaTest, ::testing::Values("Desert", "Winter", "City", "Canyon", "Port"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
