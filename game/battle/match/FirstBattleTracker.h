#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Samples how a player plays the first regular battle: the tank's and the move stick's path, the frame rate, and
// the match counters since the start, assembled into a sample at growing intervals.
class FirstBattleTracker : public engine::Component {
public:
    static inline engine::Ref<FirstBattleTracker> currentTracker;

    // Creates the tracker's own scene object.
    static void StartTracker();
    static void StopTracker();

    float Distance() const { return distance; }
    float JoyDistance() const { return joyDistance; }
    int32_t SamplesTaken() const { return _samplesTaken; }
    // The last sample assembled; empty before the first.
    const std::map<std::string, float>& LastSample() const { return _lastSample; }

    void Start() override;
    void OnDestroy() override;

private:
    void Update() override;
    std::map<std::string, float> CurrentValues() const;
    void SendSample();
    // The move stick's direction; the stick is not part of the battle display yet.
    static engine::Vector2 JoystickDirection();
    static engine::Vector3 PlayerPosition();

    std::vector<float> timers{10.0f, 20.0f, 30.0f};
    std::vector<std::string> keys{"distance", "joyDistance", "kill", "death", "shot", "hit", "exp"};
    std::map<std::string, float> statsOnStart;
    float distance = 0.0f;
    float joyDistance = 0.0f;
    engine::Vector3 lastPlayerPosition{0.0f};
    engine::Vector2 lastJoystickPostion{0.0f};
    float timer = 0.0f;
    int32_t timerCounter = 0;
    float currentTimerTarget = 0.0f;
    std::array<float, 10> fpsValues{};
    int32_t fpsCounter = 0;
    int32_t _samplesTaken = 0;
    std::map<std::string, float> _lastSample;
};
