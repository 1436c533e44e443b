/*
 * Answers clock queries from the current runtime's TimeState, looked up afresh on each call, so no
 * time is cached here. Only the game time and delta time getters switch to the fixed clock inside
 * a fixed step.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
TimeState& T() {
    return Runtime::Current().TimeData();
}
}  // namespace

float Time::GameTime() {
    return static_cast<float>(GameTimeAsDouble());
}
double Time::GameTimeAsDouble() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::DeltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::UnscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::UnscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::SmoothDeltaTime() {
    // Scaled when read, so a changed time scale counts at once: 0.02 at scale 0.5 gives 0.01.
    return T().smoothUnscaledDeltaTime * T().timeScale;
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(T().realtimeSinceStartup);
}
float Time::FixedTime() {
    return static_cast<float>(T().fixedTime);
}
float Time::FixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN lengths leave the old one in place.
    if (seconds > 0.0f) T().fixedDeltaTime = seconds;
}
float Time::TimeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0.0f ? 0.0f : scale;
}
int64_t Time::FrameCount() {
    return T().frameCount;
}
bool Time::InFixedStep() {
    return T().inFixedStep;
}

}  // namespace engine
