/*
 * Bakes navigation meshes from small hand-made maps and checks what NavMeshData answers: nearest
 * points, paths, rays, on-mesh tests, refused input and carving. Tests that just query share one
 * baked arena, while tests that carve or need other geometry bake their own mesh. Helpers measure
 * a path's length, its clearance from a box and whether two meshes answer alike. The expected
 * numbers rest on an agent radius of 0.5 m, which shows as mesh edges lying 0.5 m away from walls
 * and map borders.
 */
#include "NavTestMap.h"

#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// The arena is baked once, on the first call, and handed out as const, because a carving left
// behind by one test would change the answers in the next. Tests that carve call
// navtest::BakeArena() for a copy of their own.
const NavMeshData& Arena() {
    static const std::shared_ptr<NavMeshData> mesh = navtest::BakeArena();
    return *mesh;
}

// Takes half extents, unlike DistanceToBox below, which takes the full size. Height is ignored,
// and a point exactly on a face counts as outside.
bool InsideBox(const Vector3& p, const Vector3& center, const Vector3& half) {
    return std::fabs(p.x - center.x) < half.x && std::fabs(p.z - center.z) < half.z;
}

// Distance across the ground from a point to an upright box.
float DistanceToBox(const Vector3& p, const Vector3& center, const Vector3& size) {
    // For the arena wall of size 2 x 20 at the origin, the point (-1.5, 0) gives dx = 1.5 - 1 =
    // 0.5 and dz = 0, so 0.5 m. A point over the box gives 0, which fails a positive clearance.
    const float dx = std::max(0.0f, std::fabs(p.x - center.x) - size.x * 0.5f);
    const float dz = std::max(0.0f, std::fabs(p.z - center.z) - size.z * 0.5f);
    return std::sqrt(dx * dx + dz * dz);
}

// Samples every segment of the path and checks none comes closer to the box than `clearance` (the agent radius
// less what outline simplification may cut off a corner).
void ExpectPathClearOf(const NavMeshPath& path, const Vector3& center, const Vector3& size, float clearance) {
    const auto& c = path.Corners();
    // A path with fewer than two corners has no segment and passes unchecked, so callers test the
    // corner count themselves. Steps of 0.01 put samples about 0.2 m apart on a 20 m segment.
    for (size_t i = 1; i < c.size(); ++i)
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            const Vector3 p = Vec3::Lerp(c[i - 1], c[i], t);
            ASSERT_GE(DistanceToBox(p, center, size), clearance)
                << "segment " << i << " at (" << p.x << ", " << p.z << ")";
        }
}

float Length(const NavMeshPath& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.Corners().size(); ++i)
        length += Vec3::Distance(path.Corners()[i - 1], path.Corners()[i]);
    return length;
}

// Same polygons, same paths between points around the carved blocks, same nearest points.
void ExpectSameMesh(const NavMeshData& again, const NavMeshData& fresh) {
    EXPECT_EQ(again.PolygonCount(), fresh.PolygonCount());
    const Vector3 ends[] = {{-10, 0, -15}, {10, 0, -15}, {0, 0, -25}, {0, 0, -5}, {-12, 0, -10}, {8, 0, -20}};
    for (const Vector3& from : ends)
        for (const Vector3& to : ends) {
            NavMeshPath a, b;
            ASSERT_EQ(again.CalculatePath(from, to, 1, a), fresh.CalculatePath(from, to, 1, b));
            // Compared exactly, without a tolerance: both meshes are meant to come from the same
            // voxels, so even a small difference points to a different build.
            EXPECT_EQ(a.Corners(), b.Corners()) << from.x << " " << from.z << " to " << to.x << " " << to.z;
        }
    // 17 points on a slanting line from z = -8.4 to z = -15.6 that crosses a carved block, so some
    // of the nearest points lie on the edge of a hole.
    for (float x = -12.0f; x <= 12.0f; x += 1.5f) {
        NavMeshHit a, b;
        const Vector3 p(x, 0.5f, -12.0f - 0.3f * x);
        ASSERT_EQ(again.SamplePosition(p, 3.0f, 1, a), fresh.SamplePosition(p, 3.0f, 1, b)) << x;
        EXPECT_EQ(a.position, b.position) << x;
    }
}

TEST(NavMeshBake, ArenaSpansSeveralTiles) {
    EXPECT_GT(Arena().TileCount(), 4);
    EXPECT_GT(Arena().PolygonCount(), 0);
}

TEST(NavMeshBake, SamplePositionFindsTheNearestPointWithinTheSphere) {
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        int32_t mask;
        bool found;
        Vector3 expected;  // when found; x and z to the erosion's cell accuracy
    };
    // The wall reaches x = 1 and the mesh starts 0.5 m further out, at 1.5. From x = 0.2 that is
    // 1.3 m: out of reach for 1.2, within reach for 2. Height counts too, so a point 3 m above the
    // ground is missed with a reach of 2.
    const Case cases[] = {
        {"above open ground", {5, 1, 5}, 2, 1, true, {5, 0, 5}},
        {"too high above it", {5, 3, 5}, 2, 1, false, {}},
        {"beyond the map's edge", {20.5f, 0, 5}, 2, 1, true, {19.5f, 0, 5}},
        {"far beyond it", {25, 0, 5}, 2, 1, false, {}},
        {"in the wall, too short", {0.2f, 0, 3}, 1.2f, 1, false, {}},
        {"in the wall, long enough", {0.2f, 0, 3}, 2, 1, true, {1.5f, 0, 3}},
        {"area not in the mask", {5, 1, 5}, 2, 2, false, {}},
        {"every area", {5, 1, 5}, 2, NavArea::AllAreas, true, {5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_EQ(Arena().SamplePosition(c.point, c.maxDistance, c.mask, hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.35f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.35f);
        // Measured to the returned position and not to the expected one, so the voxel rounding
        // allowed above drops out and the tolerance can be tight.
        EXPECT_NEAR(hit.distance, Vec3::Distance(c.point, hit.position), 1e-4f);
        // The hit reports the area that was found, not the mask asked for: the query with AllAreas
        // also yields 1.
        EXPECT_EQ(hit.mask, 1);
    }
}

TEST(NavMeshBake, OpenGroundGivesAStraightPathOfExactlyTwoCorners) {
    struct Case {
        const char* what;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"along the wall's south side, across tiles", {-10, 0, -15}, {10, 0, -15}},
        {"diagonally across tiles", {-18, 0, -18}, {-3, 0, 18}},
        {"a short hop", {5, 0, 5}, {5.5f, 0, 5.2f}},
        {"from a point held above the ground", {-10, 0.8f, -15}, {10, 0, -15}},
        {"to where it starts", {5, 0, 5}, {5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshPath path;
        ASSERT_TRUE(Arena().CalculatePath(c.from, c.to, 1, path));
        EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
        // Tile borders must not leave corners of their own on a straight line, and a path to its
        // own start still has two corners.
        ASSERT_EQ(path.Corners().size(), 2u);
        const Vector3 from(c.from.x, 0, c.from.z);
        EXPECT_LT(Vec3::Distance(path.Corners().front(), from), 0.15f);
        EXPECT_LT(Vec3::Distance(path.Corners().back(), c.to), 0.15f);
    }
}

TEST(NavMeshBake, PathGoesRoundTheWallKeepingTheAgentRadiusClear) {
    NavMeshPath path;
    ASSERT_TRUE(Arena().CalculatePath({-10, 0, 0}, {10, 0, 0}, 1, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.Corners().size(), 4u);  // start, the wall's two corners at one end, end
    ExpectPathClearOf(path, {0, 1, 0}, {2, 2, 20}, 0.2f);
    // The shortest way round one end of the wall, 3 m wide and 21 m long with the agent's clearance.
    const float shortest = 2.0f * std::sqrt(8.5f * 8.5f + 10.5f * 10.5f) + 3.0f;
    // From x = -10 to the wall's outline at -1.5 is 8.5 m, and from z = 0 to its end is 10.5 m, so
    // each slanting leg is about 13.5 m. With the 3 m across the end that makes about 30.0 m, and
    // lengths from 29.5 to 31.0 m are accepted.
    EXPECT_GT(Length(path), shortest - 0.5f);
    EXPECT_LT(Length(path), shortest + 1.0f);
}

TEST(NavMeshBake, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    const Vector3 insidePen(15, 0, 15);
    NavMeshPath path;
    // A partial path still returns true; the status is what tells the caller that the target is
    // not reached.
    ASSERT_TRUE(Arena().CalculatePath({-10, 0, -15}, insidePen, 1, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    const Vector3 end = path.Corners().back();
    EXPECT_FALSE(InsideBox(end, {15, 0, 15}, {3.5f, 0, 3.5f})) << end.x << ", " << end.z;
    // The pen is 7 m across with 1 m walls: its outside, less the agent radius, is 4 m from the middle.
    EXPECT_LT(Vec3::Distance(end, insidePen), 4.0f * std::sqrt(2.0f) + 0.5f);
}

TEST(NavMeshBake, EndsOffTheMeshGiveNoPath) {
    struct Case {
        const char* what;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"start far off the map", {100, 0, 100}, {5, 0, 5}},
        {"target far off the map", {5, 0, 5}, {100, 0, 100}},
        {"start on top of the wall", {0, 2, 0}, {5, 0, 5}},
        {"start high above the ground", {5, 4, 5}, {6, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshPath path;
        // Either end off the mesh refuses the query, in contrast to the pen, whose inside is on
        // the mesh but cut off and yields a partial path.
        EXPECT_FALSE(Arena().CalculatePath(c.from, c.to, 1, path));
        EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(path.Corners().empty());
    }
}

TEST(NavMeshBake, IsOnMeshOnlyOverWalkableSurface) {
    struct Case {
        const char* what;
        Vector3 point;
        bool on;
    };
    // The wall's face is at x = -1, so x = -1.2 is 0.2 m from it, inside the agent radius. The
    // pen's inside counts as on the mesh, because the query asks about surface and not about
    // whether it can be reached.
    const Case cases[] = {
        {"open ground", {5, 0, 5}, true},
        {"within the agent height above it", {5, 1.5f, 5}, true},
        {"higher", {5, 2.5f, 5}, false},
        {"inside the wall", {0, 0, 0}, false},
        {"on top of the wall", {0, 2, 0}, false},
        {"within the agent radius of the wall", {-1.2f, 0, 0}, false},
        {"inside the closed pen", {15, 0, 15}, true},
        {"off the map", {25, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Arena().IsOnMesh(c.point, 1), c.on);
        EXPECT_FALSE(Arena().IsOnMesh(c.point, 2));
    }
}

TEST(NavMeshBake, RaycastStopsAtTheMeshEdge) {
    NavMeshHit hit;
    // The result is true when the ray is stopped. Here it reaches its target, so the call returns
    // false and the position is the target's.
    EXPECT_FALSE(Arena().Raycast({-10, 0, -15}, {10, 0, -15}, 1, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.x, 10.0f, 1e-3f);

    // The ray meets the wall's outline at x = -1.5, which is 8.5 m from the start at -10, and the
    // normal points back along the ray.
    ASSERT_TRUE(Arena().Raycast({-10, 0, 0}, {10, 0, 0}, 1, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -1.5f, 0.35f);
    EXPECT_NEAR(hit.distance, 8.5f, 0.35f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    // A start off the mesh counts as blocked at once: the result is true, at the start, with
    // distance 0.
    ASSERT_TRUE(Arena().Raycast({100, 0, 0}, {0, 0, 0}, 1, hit));
    EXPECT_EQ(hit.position, Vector3(100, 0, 0));
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST(NavMeshBake, SolidsLeaveNoPocketsAndUnwalkableTopsStayOff) {
    NavMeshGeometry g;
    navtest::AddGround(g, 20.0f);
    g.AddBox(Matrix4(1.0f), {-8, 1.5f, 0}, {4, 3, 4}, NavArea::Walkable);    // a block one can stand on
    g.AddBox(Matrix4(1.0f), {8, 1.5f, 0}, {4, 3, 4}, NavArea::NotWalkable);  // a block that is an obstacle
    const auto mesh = navtest::Bake(std::move(g));
    NavMeshHit hit;
    EXPECT_TRUE(mesh->IsOnMesh({-8, 3, 0}, 1));
    EXPECT_FALSE(mesh->IsOnMesh({8, 3, 0}, 1));
    // Under either block the ground has room for the agent, but it is inside the solid.
    for (float x : {-8.0f, 8.0f}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(mesh->IsOnMesh({x, 0, 0}, 1));
        // A reach of 1 m cannot get out of the block, whose sides are 2 m away and whose top is
        // 2.8 m up, so a hit could come from nothing but a pocket within it.
        EXPECT_FALSE(mesh->SamplePosition({x, 0.2f, 0}, 1.0f, 1, hit));
    }
}

TEST(NavMeshBake, SlopesUpToTheAgentSlopeAreWalkable) {
    // Ramps rising along +z from the ground, 4 m wide.
    auto addRamp = [](NavMeshGeometry& g, float x, float degrees) {
        // At 20 degrees the rise is 6 * tan(20) = 2.18 m and at 60 degrees 10.39 m, so the heights
        // half-way up, at z = 3, are about 1.09 m and 5.20 m.
        const float length = 6.0f, rise = length * std::tan(degrees * Mathf::Deg2Rad);
        const Vector3 a(x - 2, 0, 0), b(x - 2, rise, length), c(x + 2, rise, length), d(x + 2, 0, 0);
        g.AddTriangle(a, b, c, NavArea::Walkable);
        g.AddTriangle(a, c, d, NavArea::Walkable);
        return rise * 0.5f;  // the height half-way up
    };
    NavMeshGeometry g;
    navtest::AddGround(g, 20.0f);
    const float gentleMiddle = addRamp(g, -8, 20);
    const float steepMiddle = addRamp(g, 8, 60);
    const auto mesh = navtest::Bake(std::move(g));
    EXPECT_TRUE(mesh->IsOnMesh({-8, gentleMiddle, 3}, 1));
    EXPECT_FALSE(mesh->IsOnMesh({8, steepMiddle, 3}, 1));
}

TEST(NavMeshBake, AreaMasksChooseWhichAreasAPathMayCross) {
    // A strip of area 2 splits the area-1 ground in two.
    NavMeshGeometry g;
    auto quad = [&](float x0, float x1, uint8_t area) {
        g.AddTriangle({x0, 0, -20}, {x0, 0, 20}, {x1, 0, 20}, area);
        g.AddTriangle({x0, 0, -20}, {x1, 0, 20}, {x1, 0, -20}, area);
    };
    quad(-20, -1, 1);
    quad(-1, 1, 2);
    quad(1, 20, 1);
    const auto mesh = navtest::Bake(std::move(g));
    struct Case {
        int32_t mask;
        NavMeshPathStatus status;
    };
    for (const Case& c : {Case{1, NavMeshPathStatus::PathPartial}, Case{1 | 2, NavMeshPathStatus::PathComplete},
                          Case{NavArea::AllAreas, NavMeshPathStatus::PathComplete}}) {
        SCOPED_TRACE(c.mask);
        NavMeshPath path;
        ASSERT_TRUE(mesh->CalculatePath({-10, 0, 0}, {10, 0, 0}, c.mask, path));
        EXPECT_EQ(path.Status(), c.status);
    }
    NavMeshHit hit;
    // Area 1 begins 1 m from the strip's middle, out of reach for 0.5 m, so mask 1 finds nothing
    // while mask 2 finds the strip.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.5f, 1, hit));
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.5f, 2, hit));
    EXPECT_EQ(hit.mask, 2);
}

TEST(NavMeshBake, UnusableInputIsRefusedWithAReason) {
    auto groundOnly = [] {
        NavMeshGeometry g;
        navtest::AddGround(g, 10.0f);
        return g;
    };
    auto settingsWith = [](auto change) {
        NavMeshBuildSettings s = navtest::Settings();
        change(s);
        return s;
    };
    NavMeshGeometry unwalkable;
    navtest::AddGround(unwalkable, 10.0f, NavArea::NotWalkable);
    NavMeshGeometry unknownArea;
    navtest::AddGround(unknownArea, 10.0f, NavArea::MaxArea + 1);
    struct Case {
        const char* what;
        NavMeshBuildSettings settings;
        NavMeshGeometry geometry;
    };
    const Case cases[] = {
        {"no geometry", navtest::Settings(), NavMeshGeometry()},
        {"nothing walkable", navtest::Settings(), unwalkable},
        {"an unknown area", navtest::Settings(), unknownArea},
        {"no cell size", settingsWith([](NavMeshBuildSettings& s) { s.cellSize = 0; }), groundOnly()},
        {"a vertical slope", settingsWith([](NavMeshBuildSettings& s) { s.agentSlope = 90; }), groundOnly()},
        {"tiny tiles", settingsWith([](NavMeshBuildSettings& s) { s.tileSize = 4; }), groundOnly()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(NavMeshData::Bake(c.settings, c.geometry, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(NavMeshBake, CarvedVolumesCutTheMeshAndGiveItBack) {
    // A mesh of its own, since carving changes the mesh in place and Arena() is shared.
    const auto mesh = navtest::BakeArena();
    const Vector3 from(-10, 0, -15), to(10, 0, -15);
    const Vector3 blockCenter(0, 1, -15), blockSize(4, 2, 4);
    const int revision = mesh->Revision();

    ASSERT_TRUE(mesh->SetCarving({NavMeshGeometry::BoxVolume(Matrix4(1.0f), blockCenter, blockSize, 0)}));
    EXPECT_GT(mesh->Revision(), revision);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(from, to, 1, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.Corners().size(), 2u);
    ExpectPathClearOf(path, blockCenter, blockSize, 0.2f);
    EXPECT_FALSE(mesh->IsOnMesh(blockCenter - Vector3(0, 1, 0), 1));

    // SetCarving takes the complete set of volumes, not an addition, so an empty list removes the
    // block and the straight path returns.
    ASSERT_TRUE(mesh->SetCarving({}));
    ASSERT_TRUE(mesh->CalculatePath(from, to, 1, path));
    EXPECT_EQ(path.Corners().size(), 2u);
}

TEST(NavMeshBake, ATileCarvedAgainComesOutAsOneCarvedTheFirstTime) {
    // The second and later builds of a tile start from its kept voxel grid; they must give the mesh a fresh
    // build gives.
    const auto block = [](const Vector3& at) {
        return NavMeshGeometry::BoxVolume(Matrix4(1.0f), at, Vector3(4, 2, 4), 0);
    };
    const std::vector<NavVolume> last{block({3, 1, -12}), block({-6, 1, -18})};
    const auto again = navtest::BakeArena();
    // Three calls put the mesh through a cut, a release and a different cut, so a trace of the
    // first block left in a kept grid would show in the comparison.
    ASSERT_TRUE(again->SetCarving({block({0, 1, -15})}));
    ASSERT_TRUE(again->SetCarving({}));
    ASSERT_TRUE(again->SetCarving(last));
    const auto fresh = navtest::BakeArena();
    ASSERT_TRUE(fresh->SetCarving(last));

    ExpectSameMesh(*again, *fresh);
}

TEST(NavMeshBake, ACarvingMovedByLessThanACellLeavesTheMeshAsAFreshBuildGivesIt) {
    // Small moves often leave a tile's carved voxels as they were, and the tile is then kept; moves that cross a
    // cell must still rebuild it. Either way the mesh is the one a fresh build gives, and holders of paths hear of
    // every change of the carving.
    const auto block = [](const Vector3& at) {
        return NavMeshGeometry::BoxVolume(Matrix4(1.0f), at, Vector3(4, 2, 4), 0);
    };
    // The first list creeps by 5 cm in all, the second adds up to 0.45 m in x, and the third jumps
    // 6 m between two moves of 0.01 m. While creeping, a tile wrongly kept would lag by the sum of
    // the steps, not just by the last one.
    const std::vector<std::vector<Vector3>> moves = {
        {{3, 1, -12}, {3.02f, 1, -12}, {3.04f, 1, -12.03f}, {3.05f, 1, -12.05f}},
        {{3, 1, -12}, {3.1f, 1, -12}, {3.2f, 1, -12.1f}, {3.3f, 1, -12.2f}, {3.45f, 1, -12.35f}},
        {{3, 1, -12}, {3.01f, 1, -12}, {9, 1, -12}, {9.01f, 1, -12}},
    };
    for (const auto& path : moves) {
        SCOPED_TRACE(path.size());
        const auto again = navtest::BakeArena();
        for (const Vector3& at : path) {
            const int revision = again->Revision();
            ASSERT_TRUE(again->SetCarving({block(at)}));
            // The revision has to rise even for a step of 0.01 m that may alter no voxel.
            EXPECT_GT(again->Revision(), revision);
        }
        const auto fresh = navtest::BakeArena();
        ASSERT_TRUE(fresh->SetCarving({block(path.back())}));
        ExpectSameMesh(*again, *fresh);
    }
}

}  // namespace
