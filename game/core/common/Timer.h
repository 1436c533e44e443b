#pragma once

#include <functional>
#include <memory>
#include <vector>

// A countdown on game time or real time, stepped at the end of every frame by the update dispatcher, so it needs
// no scene object and goes on across scene loads until it ends or is stopped. Every running timer stands in one
// list, so that leaving the hangar or a battle can stop them all at once.
class Timer : public std::enable_shared_from_this<Timer> {
    struct Passkey {};

public:
    // Makes and starts a timer. `onUpdate` gets the time left every `stepSize` seconds of counted time (0: every
    // frame that counts time). When nothing else listens at the end of the frame, the first step runs inside this
    // call. The timer keeps itself alive while it runs; keep the result to stop it early or read it.
    static std::shared_ptr<Timer> StartTimer(float seconds, std::function<void()> onTimerEnd, bool unscaledTime = false,
                                             std::function<void(float)> onUpdate = {}, float stepSize = 0.0f);
    explicit Timer(Passkey) {}

    // Stops without calling the end callback; stopping an ended or stopped timer changes nothing.
    void Stop();
    static void Stop(const std::shared_ptr<Timer>& timer);
    // Stops every running timer, without end callbacks.
    static void StopAll();
    // How many timers run now.
    static size_t RunningCount() { return _activeTimers.size(); }

    float TimeLeft() const { return _timeLeft; }
    bool isActive() const { return _isActive; }

private:
    void Play(float seconds, std::function<void()> onTimerEnd, bool unscaledTime, std::function<void(float)> onUpdate,
              float stepSize);
    void TimerAction();

    static inline std::vector<std::shared_ptr<Timer>> _activeTimers;

    std::function<void()> _onTimerEnd;
    std::function<void(float)> _onUpdate;
    bool _unscaledTime = false;
    float _updateStep = 0.0f;
    float _nextStep = 0.0f;
    float _timeLeft = 0.0f;
    bool _isActive = false;
};
