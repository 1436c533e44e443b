// One frame of the runtime with 500 running tweens: node moves and scales, and value tweens inside sequences.
#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times Runtime::Tick at a 60 Hz step while endless tweens run: 400 on nodes of their own and 100
// on plain floats, four to each of 25 sequences. All of them loop without end, so the load does
// not fade however many iterations are run.
void BM_FrameWith500Tweens(benchmark::State& state) {
    engine::Runtime runtime;
    // The tweens keep pointers into this vector, so it must not be resized once they exist.
    std::vector<float> values(100, 0.0f);
    engine::Node* owner = engine::Node::Create("owner");
    for (int i = 0; i < 400; ++i) {
        engine::Node* node = engine::Node::Create("n");
        const float f = static_cast<float>(i);
        // Durations grow with i (1.00 s, 1.02 s and so on for the moves), so the tweens do not all
        // turn round in the same frame.
        engine::Tween t = i % 2 == 0 ? engine::NodeTweens::Move(node, {f, 10.0f, 0.0f}, 1.0f + 0.01f * f)
                                     : engine::NodeTweens::Scale(node, 2.0f, 0.5f + 0.01f * f);
        t.SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (int s = 0; s < 25; ++s) {
        engine::Sequence seq = engine::Tweens::NewSequence(owner);
        for (int k = 0; k < 4; ++k) {
            // Each tween gets its own float: sequence 24, tween 3 uses the last one, 99.
            float* v = &values[static_cast<size_t>(s * 4 + k)];
            seq.Append(engine::Tweens::To(
                           owner, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.3f)
                           .SetEase(engine::Ease::InOutQuad));
        }
        seq.SetLoops(-1, engine::LoopType::Restart);
    }
    runtime.RunFrames(2);
    for (auto _ : state)
        runtime.Tick(1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(400 + 25 * 4);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FrameWith500Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
