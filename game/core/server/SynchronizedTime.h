#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"

#include <cstdint>

// The game's own calendar clock (UTC): fuel, deliveries, premium, offers and the league reset are measured on it.
// It starts from the device's UTC time on the very first run, is kept in the game's store, advances with the real
// time that passes while the game runs, in whole seconds, and moves forward, never back, to the time a time server
// reports. Setting the device's clock changes nothing after the first run.
class SynchronizedTime : public engine::Component {
public:
    // Makes the clock's hidden object (kept across scene loads), loads it and starts asking the time server. Later
    // calls do nothing.
    static void Init();
    static bool Initialized() { return initialized; }
    // Advances the clock, then returns it. Before Init: the device's UTC time.
    static engine::text::DateTime Time();
    // Reads the clock (advancing it) and writes its four stored values.
    static void Save();
    // True once a time-server answer was adopted in this run.
    static bool Synchronized();
    static int32_t DaysPlayed();
    static engine::text::TimeSpan TimeToDayUpdate();
    // The real time since the game started, in whole seconds.
    static int64_t GetBootTime();
    // Nothing calls it.
    static void TimeForward(float /*seconds*/) {}

    // Store keys.
    static constexpr const char* LastSynchroTimeKey = "LastSynchroTime";
    static constexpr const char* LastTimerTimeKey = "LastTimerTime";
    static constexpr const char* PlayedDaysKey = "PlayedDays";
    static constexpr const char* LastDayUpdateKey = "LastDayUpdate";
    // Seconds of game time between saves, and between asks while the time server gives no usable answer.
    static constexpr float SaveInterval = 3.0f;
    static constexpr float RetryInterval = 5.0f;
    // The whole-second time-out of each ask.
    static constexpr int RequestTimeOut = 5;
    // What the clock accepts from outside (time server, stored values, device clock): 2000-01-01 00:00:00 to
    // 2200-01-01 00:00:00 UTC. The clock never runs past the end, so adding days or months to it never leaves the
    // calendar.
    static constexpr int64_t EarliestTicks = 630'822'816'000'000'000;
    static constexpr int64_t LatestTicks = 693'937'152'000'000'000;

    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnQuit() override;
    void OnDestroy() override;

    // No clock: the next Init makes one again.
    static void ResetForTests();

private:
    // The moment within the accepted range; a moment outside it is logged as a warning naming `source`.
    static engine::text::DateTime Bounded(int64_t ticks, const char* source);
    void UpdateTime();
    void Load();
    void RefreshDays();
    void StartSynchronization();
    engine::Routine Synchronize();
    engine::Routine SaveRoutine();
    void Write();

    static inline engine::Ref<SynchronizedTime> _instantinate;
    static inline bool initialized = false;

    engine::text::DateTime _currentTime;
    int64_t _lastTimerTime = 0;
    engine::RoutineHandle synchronization;
    int32_t _playedDays = 0;
    engine::text::DateTime _nextDayUpdate;
    bool synchronized = false;
};
