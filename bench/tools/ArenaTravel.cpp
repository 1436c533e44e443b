// How far the bots drive on each arena: every mission's battle played headless from the start-up scene, as a new
// player gets it (the 120-second starter battle), once with the player standing idle and once with the player
// circling on the stick, for each seed. For every bot it measures the ground it covered while in play and the share
// of its time in play that it stood (below 0.5 m/s); per arena it prints the least and the median bot's travel and
// the standing share, of all bots together and of the worst bot.
//
//   arena_travel [--seeds N] [--first-seed S] [--jobs J] [--mission ID] [--bots 1]
//
// With --bots 1 it also lists every bot: where it first came into play, its travel and standing, and the longest
// stretch it stood in one go (where, and in which behaviour), which is where a short bot's time went.
//
// Each battle runs in a process of its own (the game keeps its state in statics, one set per process).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/render/Screen.h"
#include "game/battle/display/FightInput.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/content/GameContent.h"
#include "game/core/settings/Settings.h"
#include "game/core/tables/MissionData.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kGiveUpAfter = 400.0;
constexpr float kStandingSpeed = 0.5f;
// A step longer than this in one frame is a respawn, not driving.
constexpr float kTeleport = 3.0f;
constexpr int kMaxBots = 16;

struct BotFigures {
    float travel = 0.0f;
    float active = 0.0f;
    float standing = 0.0f;
    float startX = 0.0f, startZ = 0.0f;
    // The stretch standing right now, and the longest one so far: its length, place and behaviour.
    float stretch = 0.0f;
    float longest = 0.0f, longestX = 0.0f, longestZ = 0.0f;
    int32_t longestBehaviour = -1;
    int32_t started = 0;
};

struct Battle {
    int32_t mission = 0;
    uint32_t seed = 0;
    bool circling = false;
};

constexpr int kBehaviours = 10;

struct BattleResult {
    int32_t ok = 0;
    int32_t bots = 0;
    BotFigures figures[kMaxBots];
    // Active seconds of all bots in each behaviour of the brain, by its number.
    float behaviour[kBehaviours] = {};
    // Of those, the seconds the bots stood.
    float standingIn[kBehaviours] = {};
    // How far the player's own tank went: shows whether the circling stick took hold.
    float playerTravel = 0.0f;
};

// One battle in a fresh runtime; the figures of its bots, in the order the world lists them.
BattleResult Play(const Battle& battle, const std::filesystem::path& dir) {
    BattleResult result;
    engine::LogCapture log;
    engine::Runtime runtime({battle.seed});
    runtime.AddService(std::make_unique<engine::Resources>(std::filesystem::path(TB_SOURCE_DIR) / "assets"));
    runtime.AddService(std::make_unique<engine::Prefs>(dir / "prefs.sqlite"));
    Korvalde::Content::RegisterGameContent(runtime);
    engine::Screen::SetResolution(1080, 1920, true);
    if (!engine::SceneManager::LoadScene(Korvalde::Content::FirstSceneName)) return result;

    std::vector<BotFigures> bots;
    std::vector<std::optional<engine::Vector3>> last;
    std::optional<engine::Vector3> lastPlayer;
    bool ended = false;
    for (int n = 1; !ended && !runtime.QuitRequested(); ++n) {
        runtime.Tick(kFrame);
        if (n % 60 == 0) ended = log.ContainsSubstring("Battle result:");
        if (n * static_cast<double>(kFrame) > kGiveUpAfter) break;
        const float dt = engine::Time::DeltaTime();
        if (!GameController::isGame || dt <= 0.0f) continue;
        // A press that landed on the waiting window's shade never reaches the stick: lift it and press again.
        if (battle.circling && !FightInput::SetStick(engine::Vector2(0.55f, 0.8f))) FightInput::ReleaseStick();
        if (MapActiveObject* player = WorldController::PlayerMachine.Get(); player && player->isActive()) {
            const engine::Vector3 at = player->GetNode()->Position();
            if (lastPlayer) {
                const float step = std::hypot(at.x - lastPlayer->x, at.z - lastPlayer->z);
                if (step <= kTeleport) result.playerTravel += step;
            }
            lastPlayer = at;
        }
        const auto& list = WorldController::TankDuelistMapActiveList;
        bots.resize(std::min<size_t>(list.size(), kMaxBots));
        last.resize(bots.size());
        for (size_t i = 0; i < bots.size(); ++i) {
            MapActiveObject* bot = list[i].Get();
            if (!bot || !bot->isActive()) {
                last[i].reset();
                continue;
            }
            const engine::Vector3 at = bot->GetNode()->Position();
            if (!bots[i].started) {
                bots[i].started = 1;
                bots[i].startX = at.x;
                bots[i].startZ = at.z;
            }
            bots[i].active += dt;
            int b = -1;
            if (i < WorldController::TankDuelistList.size())
                if (TankDuelist* brain = WorldController::TankDuelistList[i].Get()) {
                    b = static_cast<int>(brain->behaviorState());
                    if (b >= 0 && b < kBehaviours) result.behaviour[b] += dt;
                }
            float step = 0.0f;
            if (last[i]) step = std::hypot(at.x - last[i]->x, at.z - last[i]->z);
            if (step > kTeleport) step = 0.0f;
            bots[i].travel += step;
            if (step / dt < kStandingSpeed) {
                bots[i].standing += dt;
                if (b >= 0 && b < kBehaviours) result.standingIn[b] += dt;
                bots[i].stretch += dt;
                if (bots[i].stretch > bots[i].longest) {
                    bots[i].longest = bots[i].stretch;
                    bots[i].longestX = at.x;
                    bots[i].longestZ = at.z;
                    bots[i].longestBehaviour = b;
                }
            } else {
                bots[i].stretch = 0.0f;
            }
            last[i] = at;
        }
    }
    runtime.Quit();
    result.ok = ended ? 1 : 0;
    result.bots = static_cast<int32_t>(bots.size());
    std::copy(bots.begin(), bots.end(), result.figures);
    return result;
}

pid_t Start(const Battle& battle, const std::filesystem::path& root, int& readEnd) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child != 0) {
        close(channel[1]);
        readEnd = channel[0];
        return child;
    }
    close(channel[0]);
    const std::filesystem::path dir =
        root / (std::to_string(battle.mission) + "-" + std::to_string(battle.seed) + (battle.circling ? "c" : "i"));
    std::filesystem::create_directories(dir);
    engine::Log::SetLevel(engine::LogLevel::Off);
    auto& settings = Korvalde::Content::Settings::Current();
    // Port 9 has no game server: the start-up goes on offline.
    settings.GameServerAddress = "http://127.0.0.1:9/";
    settings.TimeServerAddress = "http://127.0.0.1:9/timestamp.php";
    settings.StartMission = battle.mission;
    const BattleResult result = Play(battle, dir);
    const ssize_t put = write(channel[1], &result, sizeof result);
    _exit(put == static_cast<ssize_t>(sizeof result) ? 0 : 1);
}

float Median(std::vector<float> values) {
    if (values.empty()) return 0.0f;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5f * (values[mid - 1] + values[mid]);
}

std::string MissionName(int32_t id) {
    for (const Mission& mission : MissionData::Missions())
        if (mission.ID == id) return mission.LevelName;
    return std::to_string(id);
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 5, jobs = 6, only = -1, listBots = 0;
    uint32_t firstSeed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (option == "--seeds")
            seeds = std::clamp(value, 1, 50);
        else if (option == "--first-seed")
            firstSeed = static_cast<uint32_t>(std::max(0, value));
        else if (option == "--jobs")
            jobs = std::clamp(value, 1, 16);
        else if (option == "--mission")
            only = value;
        else if (option == "--bots")
            listBots = value;
    }
    {
        engine::Runtime runtime({1u});
        runtime.AddService(std::make_unique<engine::Resources>(std::filesystem::path(TB_SOURCE_DIR) / "assets"));
        MissionData::Init();
    }
    std::vector<int32_t> missions;
    for (const Mission& mission : MissionData::Missions())
        if (only < 0 || mission.ID == only) missions.push_back(mission.ID);

    std::vector<Battle> battles;
    for (int32_t mission : missions)
        for (int s = 0; s < seeds; ++s)
            for (bool circling : {false, true})
                battles.push_back({mission, firstSeed + static_cast<uint32_t>(s), circling});

    std::string pattern = (std::filesystem::temp_directory_path() / "arena-travel-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path root = pattern;

    std::map<int32_t, std::vector<BotFigures>> byArena;
    std::map<int32_t, std::vector<float>> behaviourByArena;
    std::map<int32_t, std::vector<float>> standingByArena;
    std::map<pid_t, std::pair<int, Battle>> running;
    std::map<int32_t, float> idlePlayer, circlingPlayer;
    struct BotLine {
        Battle battle;
        int32_t index;
        BotFigures figures;
    };
    std::vector<BotLine> botLines;
    size_t next = 0;
    int failed = 0;
    while (next < battles.size() || !running.empty()) {
        while (next < battles.size() && running.size() < static_cast<size_t>(jobs)) {
            int readEnd = -1;
            const pid_t child = Start(battles[next], root, readEnd);
            if (child < 0) return 1;
            running[child] = {readEnd, battles[next]};
            ++next;
        }
        int status = 0;
        const pid_t done = wait(&status);
        auto it = running.find(done);
        if (it == running.end()) continue;
        BattleResult result;
        const ssize_t got = read(it->second.first, &result, sizeof result);
        close(it->second.first);
        const Battle battle = it->second.second;
        running.erase(it);
        if (got != static_cast<ssize_t>(sizeof result) || !result.ok) {
            std::fprintf(stderr, "%s seed %u %s: the battle did not end\n", MissionName(battle.mission).c_str(),
                         battle.seed, battle.circling ? "circling" : "idle");
            ++failed;
            continue;
        }
        auto& behaviour = behaviourByArena[battle.mission];
        auto& standing = standingByArena[battle.mission];
        behaviour.resize(kBehaviours);
        standing.resize(kBehaviours);
        for (int b = 0; b < kBehaviours; ++b) {
            behaviour[static_cast<size_t>(b)] += result.behaviour[b];
            standing[static_cast<size_t>(b)] += result.standingIn[b];
        }
        (battle.circling ? circlingPlayer : idlePlayer)[battle.mission] += result.playerTravel;
        auto& figures = byArena[battle.mission];
        figures.insert(figures.end(), result.figures, result.figures + result.bots);
        if (listBots)
            for (int32_t i = 0; i < result.bots; ++i)
                botLines.push_back({battle, i, result.figures[i]});
    }
    std::filesystem::remove_all(root);

    std::printf("seeds %u..%u, player idle and circling, 120-second battles\n", firstSeed,
                firstSeed + static_cast<uint32_t>(seeds) - 1);
    std::printf("| arena | bots | least travel | median travel | standing, all bots | standing, worst bot |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const auto& [mission, figures] : byArena) {
        std::vector<float> travel;
        float active = 0.0f, standing = 0.0f, worst = 0.0f;
        for (const BotFigures& bot : figures) {
            travel.push_back(bot.travel);
            active += bot.active;
            standing += bot.standing;
            if (bot.active > 0.0f) worst = std::max(worst, bot.standing / bot.active);
        }
        std::printf("| %s | %zu | %.0f m | %.0f m | %.0f %% | %.0f %% |\n", MissionName(mission).c_str(),
                    figures.size(), travel.empty() ? 0.0f : *std::min_element(travel.begin(), travel.end()),
                    Median(travel), active > 0.0f ? 100.0f * standing / active : 0.0f, 100.0f * worst);
    }
    // Where the standing comes from: the brain's behaviours, as shares of the bots' time in play.
    static const char* const names[kBehaviours] = {"AggresiveAttack", "SnipeShooting", "SemiAttack", "MoveAndAttack",
                                                   "MoveAround",      "Stay",          "MoveFree",   "RandomyRun",
                                                   "FastRun",         "HealthRun"};
    std::printf("\nbehaviours, share of the bots' time in play (and the share of it they stood):\n");
    for (const auto& [mission, seconds] : behaviourByArena) {
        float total = 0.0f;
        for (float s : seconds)
            total += s;
        std::printf("%s:", MissionName(mission).c_str());
        for (int b = 0; b < kBehaviours; ++b)
            if (total > 0.0f && seconds[static_cast<size_t>(b)] > 0.005f * total)
                std::printf(
                    " %s %.0f %% (%.0f %%)", names[b], 100.0f * seconds[static_cast<size_t>(b)] / total,
                    100.0f * standingByArena[mission][static_cast<size_t>(b)] / seconds[static_cast<size_t>(b)]);
        std::printf("\n");
    }
    std::printf("\nthe player's own travel, all battles: ");
    for (const auto& [mission, idle] : idlePlayer)
        std::printf("%s %.0f m idle, %.0f m circling; ", MissionName(mission).c_str(), idle, circlingPlayer[mission]);
    std::printf("\n");
    if (listBots) {
        std::sort(botLines.begin(), botLines.end(), [](const BotLine& a, const BotLine& b) {
            return std::tie(a.battle.mission, a.figures.travel) < std::tie(b.battle.mission, b.figures.travel);
        });
        std::printf(
            "\nbots, shortest first: arena seed player bot | first in play at | travel | standing | longest "
            "stand (seconds at x z, behaviour)\n");
        for (const BotLine& line : botLines) {
            const BotFigures& f = line.figures;
            const int32_t b = f.longestBehaviour;
            std::printf("%s %u %s %d | %.0f %.0f | %.0f m | %.0f %% | %.0f s at %.0f %.0f %s\n",
                        MissionName(line.battle.mission).c_str(), line.battle.seed,
                        line.battle.circling ? "circling" : "idle", line.index, f.startX, f.startZ, f.travel,
                        f.active > 0.0f ? 100.0f * f.standing / f.active : 0.0f, f.longest, f.longestX, f.longestZ,
                        b >= 0 && b < kBehaviours ? names[b] : "-");
        }
    }
    return failed == 0 ? 0 : 1;
}
