/*
 * Builds a repeatable square map strewn with boxes, bakes it into a navigation mesh, and runs
 * batches of path and sample queries over it. The geometry and the point pairs come from fixed
 * seeds, so each run of a build measures the same work. Mesh and pairs are made on first use and
 * then shared; asking for the pairs also bakes the mesh, so a caller that does so before timing
 * keeps both out of its figures.
 */
#include "bench/NavBenchMap.h"

#include "engine/nav/NavArea.h"

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace navbench {

using engine::Vector3;

namespace {

constexpr float kHalfMap = 250.0f;
constexpr int kBoxes = 200;
constexpr float kBoxHeight = 3.0f;
constexpr float kShortPath = 50.0f;  // how far a bot's move point lies

std::shared_ptr<engine::NavMeshData> BakeMap() {
    std::string error;
    auto mesh = engine::NavMeshData::Bake(MapSettings(), MapGeometry(), &error);
    if (!mesh) throw std::runtime_error("bake failed: " + error);
    return mesh;
}

}  // namespace

engine::NavMeshBuildSettings MapSettings() {
    engine::NavMeshBuildSettings s;
    s.agentRadius = 1.0f;
    s.agentHeight = 2.0f;
    s.agentClimb = 0.4f;
    s.cellSize = 0.5f;
    s.cellHeight = 0.2f;
    s.tileSize = 64;
    return s;
}

std::vector<MapBox> MapBoxes() {
    std::mt19937 rng(7);
    // Centres stay 10 m inside the edge: a 12 x 12 m box reaches about 8.5 m from its centre at
    // any yaw, so none overhangs the ground. Boxes may overlap one another.
    std::uniform_real_distribution<float> where(-kHalfMap + 10.0f, kHalfMap - 10.0f), size(2.0f, 12.0f),
        yaw(0.0f, 90.0f);
    std::vector<MapBox> boxes(kBoxes);
    for (MapBox& box : boxes) {
        box.pose = glm::mat4_cast(engine::Quat::Euler(0, yaw(rng), 0));
        const float x = where(rng), z = where(rng);
        // Half the height up, at 1.5 m, so that the box stands on the ground at 0.
        box.pose[3] = engine::Vector4(x, kBoxHeight * 0.5f, z, 1.0f);
        const float sx = size(rng), sz = size(rng);
        box.size = {sx, kBoxHeight, sz};
    }
    return boxes;
}

engine::NavMeshGeometry MapGeometry() {
    engine::NavMeshGeometry g;
    const float h = kHalfMap;
    // The two triangles share a diagonal and wind the same way, so both face up.
    g.AddTriangle({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, engine::NavArea::Walkable);
    g.AddTriangle({-h, 0, -h}, {h, 0, h}, {h, 0, -h}, engine::NavArea::Walkable);
    for (const MapBox& box : MapBoxes())
        g.AddBox(box.pose, Vector3(0.0f), box.size, engine::NavArea::NotWalkable);
    return g;
}

const engine::NavMeshData& Map() {
    static const std::shared_ptr<engine::NavMeshData> mesh = BakeMap();
    return *mesh;
}

const PointPairs& QueryPairs() {
    static const PointPairs pairs = [] {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> where(-kHalfMap + 2.0f, kHalfMap - 2.0f);
        auto onMesh = [&] {
            engine::NavMeshHit hit;
            for (;;) {
                const float x = where(rng), z = where(rng);
                if (Map().SamplePosition({x, 0, z}, 2.0f, 1, hit)) return hit.position;
            }
        };
        PointPairs made;
        for (int i = 0; i < kQueries; ++i) {
            const Vector3 from = onMesh();
            // The start has its own statement because the order in which call arguments are
            // evaluated is unspecified, and both draw from one generator.
            made.emplace_back(from, onMesh());
        }
        return made;
    }();
    return pairs;
}

// The target lies 50 m along the line to the second point even when that point is nearer: for a
// pair 10 m apart it is 40 m past it.
Vector3 ShortTarget(const std::pair<Vector3, Vector3>& pair) {
    return pair.first + engine::Vec3::Normalized(pair.second - pair.first) * kShortPath;
}

// Our engine's bake takes one thread per core, up to eight.
int OurBakeThreads() {
    // The lower bound matters because hardware_concurrency may return 0 when the count is unknown.
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

QueryTally OurPaths() {
    QueryTally tally;
    engine::NavMeshPath path;
    for (const auto& [from, to] : QueryPairs())
        if (Map().CalculatePath(from, to, 1, path)) {
            ++tally.found;
            tally.corners += path.Corners().size();
        }
    return tally;
}

QueryTally OurSamples() {
    QueryTally tally;
    engine::NavMeshPath path;
    engine::NavMeshHit hit;
    for (const auto& pair : QueryPairs())
        if (Map().SamplePosition(pair.first, kSampleDistance, 1, hit) &&
            Map().CalculatePath(hit.position, ShortTarget(pair), 1, path)) {
            ++tally.found;
            // Two corners are just the start and the end, so nothing bends the path.
            if (path.Corners().size() == 2) ++tally.straight;
        }
    return tally;
}

}  // namespace navbench
