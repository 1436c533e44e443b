// Navigation on a battle-sized map, on our engine: baking 500 x 500 m of ground with 200 box obstacles, 1,000 path
// queries between points spread over it, and 1,000 samples each followed by a short path (a bot's move-point
// choice). NavRawBench runs the same work directly on Recast and Detour.
#include "bench/NavBenchMap.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace navbench;

void BM_NavBakeBattleMap(benchmark::State& state) {
    const engine::NavMeshGeometry geometry = MapGeometry();
    for (auto _ : state) {
        auto mesh = engine::NavMeshData::Bake(MapSettings(), geometry);
        benchmark::DoNotOptimize(mesh);
        state.counters["polygons"] = mesh ? mesh->PolygonCount() : 0;
        state.counters["tiles"] = mesh ? mesh->TileCount() : 0;
    }
    state.counters["threads"] = OurBakeThreads();
}

void BM_NavThousandPathQueries(benchmark::State& state) {
    QueryPairs();
    QueryTally tally;
    for (auto _ : state) {
        tally = OurPaths();
        benchmark::DoNotOptimize(tally);
    }
    state.counters["found"] = tally.found;
    state.counters["corners"] = double(tally.corners);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kQueries);
}

void BM_NavThousandSamplesAndStraightnessChecks(benchmark::State& state) {
    QueryPairs();
    QueryTally tally;
    for (auto _ : state) {
        tally = OurSamples();
        benchmark::DoNotOptimize(tally);
    }
    state.counters["found"] = tally.found;
    state.counters["straight"] = tally.straight;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kQueries);
}

// The bake runs on several threads: wall time.
BENCHMARK(BM_NavBakeBattleMap)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_NavThousandPathQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavThousandSamplesAndStraightnessChecks)->Unit(benchmark::kMillisecond);

}  // namespace
