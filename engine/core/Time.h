#pragma once

#include <cstdint>

namespace engine {

// The clocks of the running frame. Inside a fixed step, Time() and DeltaTime() read the fixed clock.
struct TimeState {
    double time = 0;          // game time (scaled)
    double unscaledTime = 0;  // real time of the frame loop
    double fixedTime = 0;     // game time of the last fixed step
    double realtimeSinceStartup = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothUnscaledDeltaTime = 0;  // the frame length, averaged over recent frames
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

// Static view of the current runtime's clocks.
class Time {
public:
    static float GameTime();
    static double GameTimeAsDouble();
    static float DeltaTime();
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    // The recent frames' length, averaged, in game time: 0 while the time scale is 0.
    static float SmoothDeltaTime();
    static float RealtimeSinceStartup();
    static float FixedTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    // 0 freezes game time, fixed steps, game-time waits and delayed calls.
    static void SetTimeScale(float scale);
    static int64_t FrameCount();
    static bool InFixedStep();
};

}  // namespace engine
