#pragma once

// The map and the queries the navigation benchmarks run, on our engine and directly on Recast and Detour: one map,
// one set of point pairs, read by both sides so that their figures compare like with like.
#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace navbench {

inline constexpr int kQueries = 1000;
inline constexpr float kSampleDistance = 2.0f;  // how far a bot's sample looks for the mesh

engine::NavMeshBuildSettings MapSettings();

// A box obstacle standing on the ground: its pose and full size.
struct MapBox {
    engine::Matrix4 pose{1.0f};
    engine::Vector3 size{0.0f};
};

// 500 x 500 m of ground with 200 boxes, from a fixed seed.
std::vector<MapBox> MapBoxes();
// The ground as two walkable triangles, and the boxes as unwalkable solids standing on it.
engine::NavMeshGeometry MapGeometry();
// The map baked once on our engine.
const engine::NavMeshData& Map();

using PointPairs = std::vector<std::pair<engine::Vector3, engine::Vector3>>;
// Start and end points on the mesh, anywhere on the map.
const PointPairs& QueryPairs();
// Where a bot's move-point choice aims from a pair's start: toward its end, a short way off.
engine::Vector3 ShortTarget(const std::pair<engine::Vector3, engine::Vector3>& pair);
// As many threads as our engine's bake uses on this machine.
int OurBakeThreads();

// What a side found over the query pairs.
struct QueryTally {
    int found = 0;
    size_t corners = 0;
    int straight = 0;  // samples whose short path is a straight line
};

// Our engine over the point pairs: full paths, and samples each followed by a short path.
QueryTally OurPaths();
QueryTally OurSamples();

}  // namespace navbench
