// A whole battle without a window, as the program plays it: the team battle on Port with ten participants (the
// player and nine bots), from the start-up scene through the countdown and the 180 seconds of fighting to the final
// board, on the virtual clock at 60 frames a second. Reports how many simulated seconds pass per wall-clock second,
// the wall time of a frame at the median and the 99th and 99.9th percentiles, the battle's CPU time, its process's
// peak resident memory, and the physics layer's time beside the Bullet step inside it. A second benchmark plays
// the same seed with one navigation carving thread and with eight and checks that the final boards agree.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
#include "engine/nav/NavMeshService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
#include "game/content/GameContent.h"
#include "game/core/settings/Settings.h"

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

// Of the battles' processes, the largest.
double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// User and system time of the battles' processes so far.
double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct BattleRun {
    std::string error;
    double wall = 0.0;
    std::vector<double> frames;
    std::string board;            // the final board as the game logs it
    double physicsSeconds = 0.0;  // the physics steps, report handlers left out
    double bulletSeconds = 0.0;   // of which the Bullet step
};

// The log from the result line on.
std::string BoardOf(const engine::LogCapture& log) {
    std::string board;
    bool from = false;
    for (const engine::LogLine& line : log.Lines()) {
        from = from || line.text.find("Battle result:") != std::string::npos;
        if (from) board += line.text + "\n";
    }
    return board;
}

// One battle in a fresh runtime, as one run of the program plays it; `carvingThreads` 0 leaves the default.
BattleRun PlayBattle(const std::filesystem::path& dir, int carvingThreads) {
    BattleRun run;
    engine::LogCapture log;
    engine::Runtime runtime({5489u});
    engine::NavMeshService::Get().SetCarvingThreads(carvingThreads);
    runtime.AddService(std::make_unique<engine::Resources>(std::filesystem::path(TB_SOURCE_DIR) / "assets"));
    runtime.AddService(std::make_unique<engine::Prefs>(dir / "prefs.sqlite"));
    Korvalde::Content::RegisterGameContent(runtime);
    engine::Screen::SetResolution(1080, 1920, true);
    const auto start = std::chrono::steady_clock::now();
    if (!engine::SceneManager::LoadScene(Korvalde::Content::FirstSceneName)) {
        run.error = "the start-up scene did not load";
        return run;
    }
    bool ended = false;
    for (int n = 1; !ended && !runtime.QuitRequested(); ++n) {
        const auto before = std::chrono::steady_clock::now();
        runtime.Tick(kFrame);
        run.frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
        if (n % kEndCheckEvery == 0) ended = log.ContainsSubstring("Battle result:");
        if (n * static_cast<double>(kFrame) > kGiveUpAfter) break;
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ended) run.error = "the battle did not end";
    run.board = BoardOf(log);
    if (const auto* physics = engine::PhysicsWorld::Find()) {
        run.physicsSeconds = physics->Times().stepSeconds;
        run.bulletSeconds = physics->Times().bulletSeconds;
    }
    runtime.Quit();
    return run;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put <= 0) return false;
        bytes += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteText(int fd, const std::string& text) {
    const uint64_t size = text.size();
    return WriteAll(fd, &size, sizeof size) && WriteAll(fd, text.data(), text.size());
}

bool ReadText(int fd, std::string& text) {
    uint64_t size = 0;
    if (!ReadAll(fd, &size, sizeof size) || size > (1u << 20)) return false;
    text.resize(size);
    return ReadAll(fd, text.data(), size);
}

// The game keeps its state in statics, one set per process as on a device: each battle runs in a child process
// of its own, so that repetitions start from the same fresh state, and reports its figures through a pipe.
BattleRun PlayBattleInChild(const std::filesystem::path& dir, int carvingThreads) {
    BattleRun run;
    int channel[2];
    if (pipe(channel) != 0) {
        run.error = "no pipe to the battle's process";
        return run;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        run.error = "the battle's process did not start";
        return run;
    }
    if (child == 0) {
        close(channel[0]);
        const BattleRun played = PlayBattle(dir, carvingThreads);
        const uint64_t frameCount = played.frames.size();
        const bool sent = WriteText(channel[1], played.error) && WriteText(channel[1], played.board) &&
                          WriteAll(channel[1], &played.wall, sizeof played.wall) &&
                          WriteAll(channel[1], &played.physicsSeconds, sizeof played.physicsSeconds) &&
                          WriteAll(channel[1], &played.bulletSeconds, sizeof played.bulletSeconds) &&
                          WriteAll(channel[1], &frameCount, sizeof frameCount) &&
                          WriteAll(channel[1], played.frames.data(), played.frames.size() * sizeof(double));
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    uint64_t frameCount = 0;
    bool read = ReadText(channel[0], run.error) && ReadText(channel[0], run.board) &&
                ReadAll(channel[0], &run.wall, sizeof run.wall) &&
                ReadAll(channel[0], &run.physicsSeconds, sizeof run.physicsSeconds) &&
                ReadAll(channel[0], &run.bulletSeconds, sizeof run.bulletSeconds) &&
                ReadAll(channel[0], &frameCount, sizeof frameCount) && frameCount < 10'000'000;
    if (read) {
        run.frames.resize(frameCount);
        read = ReadAll(channel[0], run.frames.data(), frameCount * sizeof(double));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) run.error = "the battle's process failed";
    return run;
}

// Battles in a fresh profile each, offline, with the log quiet; the settings come back afterwards.
class BattleSetUp {
public:
    BattleSetUp() : settings_(Korvalde::Content::Settings::Current()), saved_(settings_), level_(engine::Log::Level()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "battle-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the profile");
        dir_ = pattern;
        // Port 9 has no game server: the start-up goes on offline, as in the program's tests.
        settings_.GameServerAddress = "http://127.0.0.1:9/";
        settings_.TimeServerAddress = "http://127.0.0.1:9/timestamp.php";
        settings_.StartMission = kPortMission;
        engine::Log::SetLevel(engine::LogLevel::Off);
    }
    ~BattleSetUp() {
        engine::Log::SetLevel(level_);
        settings_ = saved_;
        std::filesystem::remove_all(dir_);
    }
    BattleSetUp(const BattleSetUp&) = delete;
    BattleSetUp& operator=(const BattleSetUp&) = delete;

    BattleRun Play(int carvingThreads) const {
        std::error_code ec;
        std::filesystem::remove(dir_ / "prefs.sqlite", ec);
        return PlayBattleInChild(dir_, carvingThreads);
    }

private:
    Korvalde::Content::Settings& settings_;
    const Korvalde::Content::Settings saved_;
    const engine::LogLevel level_;
    std::filesystem::path dir_;
};

void BM_HeadlessPortBattle(benchmark::State& state) {
    const BattleSetUp setUp;
    double simulated = 0.0, wall = 0.0, physics = 0.0, bullet = 0.0;
    const double cpuBefore = ChildCpuSeconds();
    std::vector<double> frames;
    for (auto _ : state) {
        const BattleRun run = setUp.Play(0);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        wall += run.wall;
        physics += run.physicsSeconds;
        bullet += run.bulletSeconds;
        simulated += static_cast<double>(run.frames.size()) * kFrame;
        frames.insert(frames.end(), run.frames.begin(), run.frames.end());
    }
    const auto battles = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    // The battle runs in a child process, so the library's own CPU column counts only the waiting parent.
    state.counters["battle_cpu_s"] = (ChildCpuSeconds() - cpuBefore) / battles;
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["simulated_s"] = simulated / battles;
    state.counters["frame_p50_ms"] = Percentile(frames, 0.50);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["frame_p999_ms"] = Percentile(frames, 0.999);
    state.counters["peak_MiB"] = PeakMemoryMiB();
    state.counters["bullet_step_s"] = bullet / battles;
    state.counters["physics_layer_s"] = (physics - bullet) / battles;
    state.counters["layer_per_bullet"] = bullet > 0.0 ? (physics - bullet) / bullet : 0.0;
}

// Navigation carving runs on worker threads with its results joined at one point of the frame: the same seed
// gives the same board with one thread and with eight.
void BM_PortBattleBoardByCarvingThreads(benchmark::State& state) {
    const BattleSetUp setUp;
    for (auto _ : state) {
        const BattleRun one = setUp.Play(1);
        const BattleRun eight = setUp.Play(8);
        if (!one.error.empty() || !eight.error.empty()) {
            state.SkipWithError((one.error.empty() ? eight.error : one.error).c_str());
            break;
        }
        if (one.board.empty() || one.board != eight.board || one.frames.size() != eight.frames.size()) {
            state.SkipWithError(
                ("the boards differ:\n" + one.board + "--- with eight threads:\n" + eight.board).c_str());
            break;
        }
        state.counters["same_board"] = 1.0;
        state.counters["frames"] = static_cast<double>(one.frames.size());
    }
}

}  // namespace

BENCHMARK(BM_HeadlessPortBattle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PortBattleBoardByCarvingThreads)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
