#include "game/tutorials/FPSChecker.h"

#include "engine/core/Time.h"

#include <numeric>

ENGINE_REGISTER_COMPONENT(FPSChecker)

float FPSChecker::AvgFPS() const {
    return std::accumulate(FPS.begin(), FPS.end(), 0.0f) / static_cast<float>(FPS.size());
}

void FPSChecker::Start() {
    counter = 0;
    lastFpsCheck = engine::Time::RealtimeSinceStartup();
    FPS.fill(0.0f);
}

void FPSChecker::LateUpdate() {
    const float now = engine::Time::RealtimeSinceStartup();
    // The frame the checker starts in has taken no time yet: it has no rate to give.
    if (now <= lastFpsCheck) return;
    FPS[static_cast<size_t>(counter)] = 1.0f / (now - lastFpsCheck);
    lastFpsCheck = now;
    counter = (counter + 1) % static_cast<int32_t>(FPS.size());
}
