// A whole battle without a window, as the program plays it: the team battle on Port with ten participants (the
// player and nine bots), from the start-up scene through the countdown and the 180 seconds of fighting to the final
// board, on the virtual clock at 60 frames a second. Reports how many simulated seconds pass per wall-clock second,
// the wall time of a frame at the median and the 99th percentile, and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/render/Screen.h"
#include "game/content/GameContent.h"
#include "game/content/Settings.h"

namespace {

constexpr int32_t kPortMission = 4;
constexpr float kFrame = 1.0f / 60.0f;
// Far beyond the battle's length: a battle that never ends is a failure, not an endless benchmark.
constexpr double kGiveUpAfter = 600.0;
constexpr int kEndCheckEvery = 60;

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_HeadlessPortBattle(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "battle-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the profile");
    const std::filesystem::path dir = pattern;
    auto& settings = Korvalde::Content::Settings::Current();
    const Korvalde::Content::Settings saved = settings;
    // Port 9 has no game server: the start-up goes on offline, as in the program's tests.
    settings.GameServerAddress = "http://127.0.0.1:9/";
    settings.TimeServerAddress = "http://127.0.0.1:9/timestamp.php";
    settings.StartMission = kPortMission;
    const engine::LogLevel level = engine::Log::Level();
    engine::Log::SetLevel(engine::LogLevel::Off);

    double simulated = 0.0, wall = 0.0;
    std::vector<double> frames;
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove(dir / "prefs.sqlite", ec);
        engine::LogCapture log;
        engine::Runtime runtime({5489u});
        runtime.AddService(std::make_unique<engine::Resources>(std::filesystem::path(TB_SOURCE_DIR) / "assets"));
        runtime.AddService(std::make_unique<engine::Prefs>(dir / "prefs.sqlite"));
        Korvalde::Content::RegisterGameContent(runtime);
        engine::Screen::SetResolution(1080, 1920, true);
        const auto start = std::chrono::steady_clock::now();
        if (!engine::SceneManager::LoadScene(Korvalde::Content::FirstSceneName)) {
            state.SkipWithError("the start-up scene did not load");
            break;
        }
        bool ended = false;
        for (int n = 1; !ended && !runtime.QuitRequested(); ++n) {
            const auto before = std::chrono::steady_clock::now();
            runtime.Tick(kFrame);
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
            if (n % kEndCheckEvery == 0) ended = log.ContainsSubstring("Battle result:");
            if (n * static_cast<double>(kFrame) > kGiveUpAfter) break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += static_cast<double>(frames.size()) * kFrame;
        if (!ended) state.SkipWithError("the battle did not end");
        runtime.Quit();
    }
    engine::Log::SetLevel(level);
    settings = saved;
    std::filesystem::remove_all(dir);

    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["simulated_s"] = simulated / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["frame_p50_ms"] = Percentile(frames, 0.50);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

}  // namespace

BENCHMARK(BM_HeadlessPortBattle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
