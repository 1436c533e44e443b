/*
 * Accumulates path lengths and frame rates in Update, and at timed intervals builds a sample from
 * them and the match counters. Start records a baseline through CurrentValues, and SendSample
 * later subtracts it from a fresh reading. StartTracker and StopTracker manage the current tracker
 * through one static reference.
 */
#include "game/battle/match/FirstBattleTracker.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/match/BotDifficulty.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/WorldController.h"
#include "game/core/player/PlayerInfo.h"

#include <glm/geometric.hpp>
#include <numeric>

ENGINE_REGISTER_COMPONENT(FirstBattleTracker)

void FirstBattleTracker::StartTracker() {
    engine::Node* node = engine::Node::Create("FirstBattleTracker");
    currentTracker = node->AddComponent<FirstBattleTracker>();
}

void FirstBattleTracker::StopTracker() {
    if (!currentTracker) return;
    engine::Destroy(currentTracker->GetNode());
    // Cleared at once, so a second stop finds nothing to destroy.
    currentTracker = nullptr;
}

void FirstBattleTracker::Start() {
    distance = 0.0f;
    joyDistance = 0.0f;
    timer = 0.0f;
    timerCounter = 0;
    // Begins at the tank's present position; otherwise the first Update would count the way from
    // the origin as driven.
    lastPlayerPosition = PlayerPosition();
    lastJoystickPostion = JoystickDirection();
    currentTimerTarget = timers[0];
    // Taken after the distances are zeroed, so their baseline is 0 and the samples carry the full
    // path.
    statsOnStart = CurrentValues();
}

void FirstBattleTracker::OnDestroy() {
    if (currentTracker.Get() == this) currentTracker = nullptr;
}

void FirstBattleTracker::Update() {
    const float frameTime = engine::Time::UnscaledDeltaTime();
    // A frame of no real time has no rate; it would poison the average.
    if (frameTime > 0.0f) {
        // A ring of the last ten frame rates: after slot 9 the index wraps to 0 and the oldest
        // value is overwritten. A frame of 0.02 s is stored as 50.
        fpsValues[static_cast<size_t>(fpsCounter)] = 1.0f / frameTime;
        fpsCounter = (fpsCounter + 1) % static_cast<int32_t>(fpsValues.size());
    }

    const engine::Vector3 position = PlayerPosition();
    const engine::Vector2 joystick = JoystickDirection();
    // Sums the steps between frames, so this is the length of the path: 5 forward and 5 back add
    // 10.
    distance += glm::distance(position, lastPlayerPosition);
    joyDistance += glm::distance(joystick, lastJoystickPostion);
    lastPlayerPosition = position;
    lastJoystickPostion = joystick;

    // Real time, so slowed or frozen game time does not delay a sample.
    timer += frameTime;
    if (timer > currentTimerTarget) {
        SendSample();
        timer = 0.0f;
        // Stops at the last interval, which then repeats: samples fall due just after 10, 30, 60
        // and 90 seconds. The overshoot is dropped with the reset to zero.
        timerCounter = std::min(timerCounter + 1, static_cast<int32_t>(timers.size()) - 1);
        currentTimerTarget = timers[static_cast<size_t>(timerCounter)];
    }
}

std::map<std::string, float> FirstBattleTracker::CurrentValues() const {
    using Stat = GameStatsCounter::StatType;
    // Without match statistics the counters read 0 rather than failing.
    const auto match = [](Stat type) {
        return GameController::GameStatsCounter ? GameController::GameStatsCounter->GetStats(type) : 0.0f;
    };
    return {
        {"distance", distance},
        {"joyDistance", joyDistance},
        {"kill", match(Stat::DuelTanksDestroyed)},
        {"death", match(Stat::Deaths)},
        {"shot", match(Stat::ShootCount)},
        {"hit", match(Stat::HitCount)},
        {"exp", PlayerInfo::Get(PlayerInfo::Param::Experience)},
    };
}

// No analytics channel takes the sample: it is assembled and kept as the last one.
void FirstBattleTracker::SendSample() {
    std::map<std::string, float> sample;
    sample["timeLeft"] = TopPanel::TimeLeft();
    sample["fps"] = std::accumulate(fpsValues.begin(), fpsValues.end(), 0.0f) / static_cast<float>(fpsValues.size());
    sample["delta_from_second"] = DeathmatchStatistics::GetScoreToSecond();
    sample["bot_diff"] = BotDifficulty::GetBaseDifficulty();
    // Differences run from Start, not from the previous sample: 500 experience at the start and
    // 530 now gives 30. A name in keys must also be in CurrentValues, since at() throws on a
    // missing one.
    const std::map<std::string, float> now = CurrentValues();
    for (const std::string& key : keys)
        sample[key] = now.at(key) - statsOnStart.at(key);
    _lastSample = std::move(sample);
    ++_samplesTaken;
}

engine::Vector2 FirstBattleTracker::JoystickDirection() {
    return engine::Vector2(0.0f);
}

engine::Vector3 FirstBattleTracker::PlayerPosition() {
    // Without a player tank the origin stands in, so callers need no check.
    return WorldController::PlayerMachine ? WorldController::PlayerMachine->position() : engine::Vector3(0.0f);
}
