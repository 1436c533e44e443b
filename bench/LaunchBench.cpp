// The program's launch, measured from outside as a person starting it meets it, side by side in one run:
// - to the first scene: from the start of the process to the start-up scene's first line ("FirstLevelLoad: checking
//   the version", written as its first component starts: the libraries loaded, the runtime and the game's content
//   made, the scene built and woken);
// - the whole process of `tankbattle --frames 1`: that, the first frame (whose first request opens the network
//   library), the quit and its save;
// - `tankbattle --help`: the libraries loaded and the command line read, nothing else, the floor beneath both.
// With TB_LAUNCH_BESIDE naming another build of the program, each iteration runs that one too (counters "beside_").
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Timing {
    double firstLine = -1.0;  // seconds to the first line of output, if any
    double whole = -1.0;      // seconds to the end of the process; negative when it failed
};

// One run of the program with these arguments; its log (standard error) is read as it comes.
Timing RunProgram(std::string program, const std::vector<std::string>& arguments) {
    Timing timing;
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return timing;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return timing;
    }
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        if (timing.firstLine < 0.0)
            timing.firstLine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) timing.whole = seconds;
    return timing;
}

void BM_Launch(benchmark::State& state) {
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "launch-bench-prefs.sqlite";
    const std::string assets = std::string(TB_SOURCE_DIR) + "/assets";
    // The first run makes the store and the player; the timed runs start as a returning player does.
    const std::vector<std::string> launch = {
        "--frames",     "1",        "--log-level",         "info",          "--assets",           assets, "--prefs",
        prefs.string(), "--server", "http://127.0.0.1:9/", "--time-server", "http://127.0.0.1:9/"};
    const char* beside = std::getenv("TB_LAUNCH_BESIDE");
    std::vector<std::string> programs = {TB_PROGRAM};
    if (beside && *beside) programs.emplace_back(beside);
    for (const std::string& program : programs)
        if (RunProgram(program, launch).whole < 0.0) {
            state.SkipWithError("the program failed");
            return;
        }
    struct Sums {
        double toScene = 0.0, whole = 0.0, loaded = 0.0;
    };
    std::vector<Sums> sums(programs.size());
    for (auto _ : state) {
        for (size_t i = 0; i < programs.size(); ++i) {
            const Timing a = RunProgram(programs[i], launch);
            const Timing b = RunProgram(programs[i], {"--help"});
            if (a.whole < 0.0 || a.firstLine < 0.0 || b.whole < 0.0) {
                state.SkipWithError(a.firstLine < 0.0 ? "the program wrote no log" : "the program failed");
                return;
            }
            sums[i].toScene += a.firstLine;
            sums[i].whole += a.whole;
            sums[i].loaded += b.whole;
            if (i == 0) state.SetIterationTime(a.firstLine);
        }
    }
    std::filesystem::remove(prefs);
    const auto n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    for (size_t i = 0; i < programs.size(); ++i) {
        const std::string prefix = i == 0 ? "" : "beside_";
        state.counters[prefix + "to_first_scene_ms"] = 1e3 * sums[i].toScene / n;
        state.counters[prefix + "whole_process_ms"] = 1e3 * sums[i].whole / n;
        state.counters[prefix + "libraries_and_cli_ms"] = 1e3 * sums[i].loaded / n;
    }
}

}  // namespace

BENCHMARK(BM_Launch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
