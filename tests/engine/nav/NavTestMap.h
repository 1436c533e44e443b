#pragma once

#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Small baked maps shared by the navigation tests.
namespace navtest {

inline engine::NavMeshBuildSettings Settings() {
    engine::NavMeshBuildSettings s;
    s.agentRadius = 0.5f;
    s.agentHeight = 2.0f;
    s.agentClimb = 0.4f;
    s.agentSlope = 45.0f;
    s.cellSize = 0.25f;
    s.cellHeight = 0.1f;
    s.tileSize = 64;  // 16 m: the arena spans several tiles
    return s;
}

// A flat square of ground around the origin, at height y.
inline void AddGround(engine::NavMeshGeometry& g, float half, uint8_t area = engine::NavArea::Walkable,
                      float y = 0.0f) {
    g.AddTriangle({-half, y, -half}, {-half, y, half}, {half, y, half}, area);
    g.AddTriangle({-half, y, -half}, {half, y, half}, {half, y, -half}, area);
}

inline void AddWall(engine::NavMeshGeometry& g, const engine::Vector3& center, const engine::Vector3& size) {
    g.AddBox(engine::Matrix4(1.0f), center, size, engine::NavArea::NotWalkable);
}

// 40 x 40 m of ground; a wall 2 m thick along z from -10 to 10 at x = 0; a closed pen around (15, 15).
inline engine::NavMeshGeometry Arena() {
    engine::NavMeshGeometry g;
    AddGround(g, 20.0f);
    AddWall(g, {0, 1, 0}, {2, 2, 20});
    AddWall(g, {15, 1, 12}, {7, 2, 1});
    AddWall(g, {15, 1, 18}, {7, 2, 1});
    AddWall(g, {12, 1, 15}, {1, 2, 7});
    AddWall(g, {18, 1, 15}, {1, 2, 7});
    return g;
}

inline std::shared_ptr<engine::NavMeshData> Bake(engine::NavMeshGeometry geometry,
                                                 const engine::NavMeshBuildSettings& settings = Settings()) {
    std::string error;
    auto mesh = engine::NavMeshData::Bake(settings, std::move(geometry), &error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

inline std::shared_ptr<engine::NavMeshData> BakeArena() {
    return Bake(Arena());
}

}  // namespace navtest
