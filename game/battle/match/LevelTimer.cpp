/*
 * Counts down in a single routine that redraws the clock and finally calls back. StartTimer
 * replaces the routine, its duration and its callback together.
 */
#include "game/battle/match/LevelTimer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

ENGINE_REGISTER_COMPONENT(LevelTimer)

void LevelTimer::StartTimer(float time_, std::function<void()> onTimerEnd_) {
    engine::Log::Info("starttimer");
    // The old loop is stopped before the shared fields change, or it could fire the new callback.
    StopRoutine(*_timerRoutine);
    time = time_;
    *onTimerEnd = std::move(onTimerEnd_);
    *_timerRoutine = StartRoutine(Countdown());
}

float LevelTimer::TimeLeft() const {
    // Started at 100 for 90 seconds, it gives 60 at 130; past the end it turns negative.
    return time - (engine::Time::UnscaledTime() - startTime);
}

engine::Routine LevelTimer::Countdown() {
    startTime = engine::Time::UnscaledTime();
    while (true) {
        // Tested before drawing, so a duration of zero calls back without showing a time.
        if (engine::Time::UnscaledTime() - startTime >= time) {
            engine::Log::Info("LevelTimer end");
            // Moved out, since the callback may start the next countdown.
            const std::function<void()> onEnd = *onTimerEnd;
            if (onEnd) onEnd();
            co_return;
        }
        const int32_t secondsLeft = std::max(0, static_cast<int32_t>(std::trunc(TimeLeft())));
        engine::Log::Info("LevelTimer timeleft: " + std::to_string(secondsLeft));
        ShowTime(secondsLeft);
        co_await engine::WaitSeconds(0.1f);
    }
}

// Values are not padded: 65 shows "1" and "5", with the separator blank on odd seconds.
void LevelTimer::ShowTime(int32_t secondsLeft) {
    if (Minutes) Minutes->SetText(std::to_string(secondsLeft / 60));
    if (Seconds) Seconds->SetText(std::to_string(secondsLeft % 60));
    if (Seporate) Seporate->SetText(secondsLeft % 2 == 1 ? " " : ":");
}
