#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"

#include <functional>

namespace engine::ui {
class Text;
}

// A countdown widget: minutes and seconds with a blinking separator, and a callback at the end. It counts real
// time but refreshes on game time, so a frozen game shows a frozen clock whose end is noticed once time runs.
class LevelTimer : public engine::Component {
public:
    // ---- set in the scene data ----
    engine::Ref<engine::ui::Text> Minutes;
    engine::Ref<engine::ui::Text> Seconds;
    engine::Ref<engine::ui::Text> Seporate;

    // Replaces a running countdown.
    void StartTimer(float time, std::function<void()> onTimerEnd);
    float TimeLeft() const;

private:
    engine::Routine Countdown();
    void ShowTime(int32_t secondsLeft);

    engine::RunTimeState<std::function<void()>> onTimerEnd;
    float time = 0.0f;
    float startTime = 0.0f;
    engine::RunTimeState<engine::RoutineHandle> _timerRoutine;
};
