// tankbattle: boots the engine runtime, registers the game's content, opens the first scene and runs the frame
// loop until the game quits or the given amount of game time has passed.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/io/Http.h"
#include "engine/platform/Window.h"
#include "engine/render/Png.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "game/content/GameContent.h"
#include "game/core/settings/Settings.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

namespace {

// Ctrl-C or a termination request ends the loop the normal way, so the game still gets its quit and saves.
std::atomic<bool> stopRequested{false};
extern "C" void RequestStop(int) {
    stopRequested = true;
}

struct Options {
    std::string assets = "assets";
    std::string prefs;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    bool realtime = false;
    double fps = 60;
    // Unset: a fresh seed each run, so that two new players are not given the same generated name.
    std::optional<uint32_t> seed;
    std::string logLevel = "info";
    std::string server;
    std::string timeServer;
    bool window = false;
    std::string screenshot;
    std::optional<std::string> mission;
};

// The game is laid out for a portrait phone screen of 1080 × 1920; a desktop window shows it at half that size.
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr int kWindowWidth = kScreenWidth / 2;
constexpr int kWindowHeight = kScreenHeight / 2;
// Real seconds the last requests may run on after the game has ended.
constexpr double kQuitGraceSeconds = 3.0;

// A base address as the settings keep it: ending in "/", so that endpoint names can follow it.
std::string BaseAddress(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

// The command line wins over the environment, which wins over the build's defaults.
void ApplyAddresses(const Options& o) {
    auto& settings = Korvalde::Content::Settings::Current();
    auto pick = [](const std::string& option, const char* variable) {
        if (!option.empty()) return option;
        const char* value = std::getenv(variable);
        return std::string(value ? value : "");
    };
    if (auto server = pick(o.server, "TANKBATTLE_SERVER"); !server.empty())
        settings.GameServerAddress = BaseAddress(server);
    if (auto time = pick(o.timeServer, "TANKBATTLE_TIME_SERVER"); !time.empty())
        settings.TimeServerAddress = BaseAddress(time) + "timestamp.php";
}

// The mission that `--mission` names: a whole number that is the ID of a mission of the assets' mission table.
std::optional<int32_t> StartMission(const std::string& text, const std::filesystem::path& assets, std::string& error) {
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size()) {
        error = "--mission: \"" + text + "\" is not a mission ID";
        return std::nullopt;
    }
    const auto file = assets / "MissionData.json";
    std::ifstream in(file);
    const auto table = nlohmann::json::parse(in, nullptr, false);
    if (table.is_object() && table.contains("items") && table["items"].is_array())
        for (const auto& mission : table["items"])
            if (mission.is_object() && mission.contains("ID") && mission["ID"].is_number_integer() &&
                mission["ID"].get<int64_t>() == id)
                return id;
    error = "--mission: no mission with ID " + text + " in " + file.string();
    return std::nullopt;
}

// CLI's range checks let NaN through (every comparison with it is false), and infinity is no length of time.
const CLI::Validator Finite(
    [](const std::string& text) {
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value)) return std::string();
        return "\"" + text + "\" is not a finite number";
    },
    "FINITE", "finite");

int Run(const Options& o) {
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(o.logLevel, level);
    engine::Log::SetLevel(level);

    ApplyAddresses(o);
    engine::Runtime runtime({o.seed ? *o.seed : std::random_device{}()});
    engine::Application::SetVersion(Korvalde::Content::Settings::Current().ApplicationVersion);
    runtime.AddService(std::make_unique<engine::Resources>(o.assets));
    runtime.AddService(std::make_unique<engine::Prefs>(o.prefs));
    // A save offered as the last scene ends still reaches the server when the player quits.
    engine::io::Http::Get().SetQuitGrace(kQuitGraceSeconds);
    Korvalde::Content::RegisterGameContent(runtime);
    // The window comes before the first scene so that the scene's canvases start at the window's size.
    engine::Screen::SetResolution(kScreenWidth, kScreenHeight, true);
    std::unique_ptr<engine::Window> window;
    if (o.window) {
        window = engine::Window::Open("tankbattle", kWindowWidth, kWindowHeight);
        if (!window) return 1;
    }
    if (!engine::SceneManager::LoadScene(Korvalde::Content::FirstSceneName)) return 1;
    // A person watching a window sees the game at its own pace.
    const bool realtime = o.realtime || window;

    const float frame = static_cast<float>(1.0 / o.fps);
    const double endTime = o.seconds.value_or(-1.0);
    auto nextFrameAt = std::chrono::steady_clock::now();
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    for (int64_t n = 0; !runtime.QuitRequested() && !stopRequested; ++n) {
        if (o.frames && n >= *o.frames) break;
        // The run's own clock: game time stands still while a window waits (the waiting room, the result).
        if (endTime >= 0 && runtime.TimeData().realtimeSinceStartup + 1e-9 >= endTime) break;
        if (window) window->PumpEvents();
        if (runtime.QuitRequested()) break;
        runtime.Tick(frame);
        if (window) window->Present();
        if (realtime) {
            nextFrameAt +=
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frame));
            std::this_thread::sleep_until(nextFrameAt);
        }
    }
    // The picture of the last frame, before the quit takes anything away.
    int status = 0;
    if (!o.screenshot.empty() && !engine::Png::WriteFile(o.screenshot, engine::ScreenCapture::ReadScreen(), false)) {
        engine::Log::Error("Cannot write the screenshot " + o.screenshot);
        status = 1;
    }
    runtime.Quit();
    window.reset();
    engine::Log::Info("tankbattle stopped after " + std::to_string(runtime.TimeData().frameCount) + " frames");
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"tankbattle: the tank-battle game"};
    app.add_option("--assets", o.assets, "folder of the data assets")->check(CLI::ExistingDirectory);
    app.add_option("--prefs", o.prefs, "preference store file (default under $XDG_DATA_HOME or ~/.local/share)");
    app.add_option("--frames", o.frames, "stop after this many frames")->check(CLI::PositiveNumber);
    app.add_option("--seconds", o.seconds, "stop after this many seconds of the run's clock")
        ->check(Finite & CLI::NonNegativeNumber);
    app.add_flag("--realtime", o.realtime, "pace frames to the wall clock");
    app.add_option("--fps", o.fps, "frames per second of the loop")->check(Finite & CLI::Range(1.0, 1000.0));
    app.add_option("--seed", o.seed, "seed of the random generator (default: a fresh one each run)");
    app.add_option("--server", o.server, "game server base address (also $TANKBATTLE_SERVER)");
    app.add_option("--time-server", o.timeServer, "time server base address (also $TANKBATTLE_TIME_SERVER)");
    app.add_flag("--window", o.window, "show the game in a desktop window, at real time");
    app.add_option("--screenshot", o.screenshot, "write the screen as a PNG file at the end of the run");
    app.add_option("--mission", o.mission, "open this mission's battle straight after start-up (its ID)");
    app.add_option("--log-level", o.logLevel, "info, warning, error or off")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << e.what() << "\n\n" << app.help();
        return 2;
    }
    if (o.mission) {
        std::string error;
        const auto mission = StartMission(*o.mission, o.assets, error);
        if (!mission) {
            std::cerr << error << "\n";
            return 2;
        }
        Korvalde::Content::Settings::Current().StartMission = mission;
    }
    if (o.prefs.empty()) o.prefs = engine::Prefs::DefaultPath().string();
    return Run(o);
}
