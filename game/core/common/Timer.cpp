/*
 * Runs countdowns as listeners of the end-of-frame update. StartTimer creates the object; Play
 * puts it in the shared list, fills it and subscribes TimerAction, which counts down, reports
 * progress and ends the run through Stop. Stop undoes both the subscription and the list entry,
 * whether the timer ran out, was cancelled or threw.
 */
#include "game/core/common/Timer.h"

#include "engine/core/Time.h"
#include "game/core/common/GlobalUpdater.h"

#include <algorithm>

std::shared_ptr<Timer> Timer::StartTimer(float seconds, std::function<void()> onTimerEnd, bool unscaledTime,
                                         std::function<void(float)> onUpdate, float stepSize) {
    auto timer = std::make_shared<Timer>(Passkey{});
    timer->Play(seconds, std::move(onTimerEnd), unscaledTime, std::move(onUpdate), stepSize);
    return timer;
}

void Timer::Play(float seconds, std::function<void()> onTimerEnd, bool unscaledTime,
                 std::function<void(float)> onUpdate, float stepSize) {
    _activeTimers.push_back(shared_from_this());
    _onTimerEnd = std::move(onTimerEnd);
    _onUpdate = std::move(onUpdate);
    _nextStep = 0.0f;
    _timeLeft = seconds;
    _updateStep = stepSize;
    _unscaledTime = unscaledTime;
    _isActive = true;
    // Comes last because the first step may run inside this call and reads the fields set above.
    GlobalUpdater::AddListener(GlobalUpdater::UpdaterType::EndOfFrame,
                               GlobalUpdater::UpdateAction(this, &Timer::TimerAction));
}

void Timer::TimerAction() {
    // The active list may hold the last owner, and a callback may stop this timer.
    const std::shared_ptr<Timer> self = shared_from_this();
    try {
        // Tested before subtracting, so the end comes one step after the time is used up: 1 s at
        // 0.4 s frames leaves 0.6, 0.2, -0.2 and ends on the fourth step.
        if (!(_timeLeft > 0.0f)) {
            if (_onTimerEnd) _onTimerEnd();
            Stop();
            return;
        }
        const float frame = _unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
        _nextStep -= frame;
        _timeLeft -= frame;
        // Overshoot is not carried over: with a 0.5 s step and 0.2 s frames, reports come on
        // frames 1, 4 and 7.
        if (_nextStep < 0.0f) {
            if (_onUpdate) _onUpdate(_timeLeft);
            _nextStep = _updateStep;
        }
    } catch (...) {
        // The dispatcher logs the failure and drops the step; the timer must not stay marked as running.
        Stop();
        throw;
    }
}

void Timer::Stop() {
    GlobalUpdater::RemoveListener(GlobalUpdater::UpdaterType::EndOfFrame,
                                  GlobalUpdater::UpdateAction(this, &Timer::TimerAction));
    auto it =
        std::find_if(_activeTimers.begin(), _activeTimers.end(), [this](const auto& t) { return t.get() == this; });
    _isActive = false;
    if (it != _activeTimers.end()) {
        // Erasing may release the last owner: keep this timer alive until the call returns.
        const std::shared_ptr<Timer> self = *it;
        _activeTimers.erase(it);
    }
}

void Timer::Stop(const std::shared_ptr<Timer>& timer) {
    if (timer) timer->Stop();
}

void Timer::StopAll() {
    while (!_activeTimers.empty()) {
        // Stop erases from the list, so the front is taken anew each time instead of iterating.
        const std::shared_ptr<Timer> first = _activeTimers.front();
        first->Stop();
    }
}
