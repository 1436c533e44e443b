// One frame of the runtime with many idle components and many waiting routines.
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

struct IdleComponent : engine::Component {};

struct Ticker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Never returns, so the number of waiting routines stays the same through the whole measurement.
engine::Routine Forever() {
    for (;;)
        co_await engine::NextFrame();
}

void BM_FrameWithIdleComponentsAndRoutines(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    engine::Runtime runtime;
    // Ten components share a node: 2500 components make 250 nodes. A count that is no multiple of
    // ten would lose its remainder here.
    for (int i = 0; i < components / 10; ++i) {
        engine::Node* n = engine::Node::Create("n");
        for (int j = 0; j < 10; ++j)
            n->AddComponent<IdleComponent>();
    }
    auto* host = engine::Node::Create("host")->AddComponent<Ticker>();
    for (int i = 0; i < routines; ++i)
        host->StartRoutine(Forever());
    // Untimed frames first, so that work done only on the first frames stays out of the figures.
    runtime.RunFrames(2);
    for (auto _ : state)
        runtime.Tick(1.0f / 60.0f);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Both loads grow fourfold per step at a fixed ten to one, so a frame cost that grows faster than
// the load shows up.
BENCHMARK(BM_FrameWithIdleComponentsAndRoutines)
    ->Args({2500, 250})
    ->Args({10000, 1000})
    ->Args({40000, 4000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
