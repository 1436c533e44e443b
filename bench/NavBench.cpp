// Navigation on a battle-sized map: baking 500 x 500 m of ground with 200 box obstacles, and 1,000 path queries
// between points spread over it.
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kHalfMap = 250.0f;
constexpr int kBoxes = 200;
constexpr int kQueries = 1000;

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

engine::NavMeshGeometry MapGeometry() {
    engine::NavMeshGeometry g;
    const float h = kHalfMap;
    g.AddTriangle({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, engine::NavArea::Walkable);
    g.AddTriangle({-h, 0, -h}, {h, 0, h}, {h, 0, -h}, engine::NavArea::Walkable);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> where(-h + 10.0f, h - 10.0f), size(2.0f, 12.0f), yaw(0.0f, 90.0f);
    for (int i = 0; i < kBoxes; ++i) {
        engine::Matrix4 pose = glm::mat4_cast(engine::Quat::Euler(0, yaw(rng), 0));
        pose[3] = engine::Vector4(where(rng), 1.5f, where(rng), 1.0f);
        g.AddBox(pose, engine::Vector3(0.0f), {size(rng), 3.0f, size(rng)}, engine::NavArea::NotWalkable);
    }
    return g;
}

std::shared_ptr<engine::NavMeshData> BakeMap() {
    std::string error;
    auto mesh = engine::NavMeshData::Bake(MapSettings(), MapGeometry(), &error);
    if (!mesh) throw std::runtime_error("bake failed: " + error);
    return mesh;
}

const engine::NavMeshData& Map() {
    static const std::shared_ptr<engine::NavMeshData> mesh = BakeMap();
    return *mesh;
}

// Start and end points on the mesh, anywhere on the map.
std::vector<std::pair<engine::Vector3, engine::Vector3>> QueryPairs() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> where(-kHalfMap + 2.0f, kHalfMap - 2.0f);
    auto onMesh = [&] {
        engine::NavMeshHit hit;
        while (!Map().SamplePosition({where(rng), 0, where(rng)}, 2.0f, 1, hit)) {
        }
        return hit.position;
    };
    std::vector<std::pair<engine::Vector3, engine::Vector3>> pairs;
    for (int i = 0; i < kQueries; ++i) {
        const engine::Vector3 from = onMesh();
        pairs.emplace_back(from, onMesh());
    }
    return pairs;
}

void BM_BakeBattleMap(benchmark::State& state) {
    const engine::NavMeshGeometry geometry = MapGeometry();
    for (auto _ : state) {
        auto mesh = engine::NavMeshData::Bake(MapSettings(), geometry);
        benchmark::DoNotOptimize(mesh);
        state.counters["polygons"] = mesh ? mesh->PolygonCount() : 0;
    }
}

void BM_ThousandPathQueries(benchmark::State& state) {
    const auto pairs = QueryPairs();
    size_t corners = 0;
    engine::NavMeshPath path;
    for (auto _ : state) {
        for (const auto& [from, to] : pairs) {
            Map().CalculatePath(from, to, 1, path);
            corners += path.Corners().size();
        }
    }
    benchmark::DoNotOptimize(corners);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kQueries);
}

void BM_ThousandSamplesAndStraightnessChecks(benchmark::State& state) {
    // What a bot's move-point choice does: sample near a point, then ask for a path to a point 20 to 80 m away.
    const auto pairs = QueryPairs();
    size_t straight = 0;
    engine::NavMeshPath path;
    engine::NavMeshHit hit;
    for (auto _ : state) {
        for (const auto& [from, to] : pairs) {
            const engine::Vector3 near = from + engine::Vec3::Normalized(to - from) * 50.0f;
            if (Map().SamplePosition(from, 2.0f, 1, hit) && Map().CalculatePath(hit.position, near, 1, path) &&
                path.Corners().size() == 2)
                ++straight;
        }
    }
    benchmark::DoNotOptimize(straight);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kQueries);
}

BENCHMARK(BM_BakeBattleMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThousandPathQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandSamplesAndStraightnessChecks)->Unit(benchmark::kMillisecond);

}  // namespace
