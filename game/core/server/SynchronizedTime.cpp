/*
 * Keeps a clock as a pair: a moment, and the run-time second up to which it has been counted. Time
 * and Write bring the pair up to date through UpdateTime before they use it. Load fills the pair
 * from the store or the device, then starts two routines, one asking the time server and one
 * saving at intervals. The count of played days follows the same clock and is caught up when
 * somebody asks for it. Until Init has run, the static readers give the device's time, zero days
 * and a zero span.
 */
#include "game/core/server/SynchronizedTime.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/io/Http.h"
#include "game/core/common/Constants.h"
#include "game/core/common/NumberText.h"
#include "game/core/store/SavePrefs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

ENGINE_REGISTER_COMPONENT(SynchronizedTime)

namespace {

using engine::text::DateTime;
using engine::text::DateTimeKind;
using engine::text::TimeSpan;

// The time server's answer in Unix seconds; 0 for anything that is not a usable one.
int64_t ReadUnixSeconds(const engine::io::HttpResult& result) {
    // Each failure ends in 0, which Synchronize takes as the sign to wait and ask again.
    if (result.isNetworkError || result.status < 200 || result.status > 299) return 0;
    int64_t seconds = 0;
    try {
        seconds = NumberText::ParseInt64(result.text);
    } catch (const std::exception&) {
        return 0;
    }
    if (seconds <= 0) return 0;
    // The clock never goes back, so one answer far ahead would stay for good: such an answer is no answer.
    constexpr int64_t earliest =
        (SynchronizedTime::EarliestTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    // In Unix seconds the two ends are 946684800 and 7258118400, both accepted.
    constexpr int64_t latest = (SynchronizedTime::LatestTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if (seconds < earliest || seconds > latest) {
        engine::Log::Warning("SynchronizedTime: the time server's answer " + std::to_string(seconds) +
                             " lies outside 2000-01-01 to 2200-01-01 and is ignored");
        return 0;
    }
    return seconds;
}

// `from` moved on by `seconds`, stopping at the end of the accepted range.
DateTime Advanced(const DateTime& from, int64_t seconds) {
    // The seconds are compared with the room left before they are multiplied, so a huge count ends
    // at the limit and cannot overflow the ticks. With 10 seconds of room, 15 seconds give the
    // limit itself. The count must not be negative, which UpdateTime ensures.
    const int64_t room = (SynchronizedTime::LatestTicks - from.Ticks()) / TimeSpan::TicksPerSecond;
    if (seconds >= room) return DateTime(SynchronizedTime::LatestTicks, DateTimeKind::Utc);
    return from.AddTicks(seconds * TimeSpan::TicksPerSecond);
}

}  // namespace

void SynchronizedTime::Init() {
    if (_instantinate) return;
    engine::Node* node = engine::Node::Create("SynchronizedTime");
    // The reference has to be set before Load, because the routines started there reach the clock
    // through Time and Save, which go by this reference.
    _instantinate = node->AddComponent<SynchronizedTime>();
    _instantinate->Load();
    initialized = true;
}

DateTime SynchronizedTime::Time() {
    if (!_instantinate) return DateTime::UtcNow();
    _instantinate->UpdateTime();
    return _instantinate->_currentTime;
}

bool SynchronizedTime::Synchronized() {
    return _instantinate && _instantinate->synchronized;
}

int64_t SynchronizedTime::GetBootTime() {
    return static_cast<int64_t>(std::floor(engine::Runtime::Current().TimeData().realtimeSinceStartup));
}

DateTime SynchronizedTime::Bounded(int64_t ticks, const char* source) {
    if (ticks >= EarliestTicks && ticks <= LatestTicks) return DateTime(ticks, DateTimeKind::Utc);
    engine::Log::Warning(std::string("SynchronizedTime: ") + source + " (" + std::to_string(ticks) +
                         " ticks) lies outside 2000-01-01 to 2200-01-01; the nearest end is taken");
    return DateTime(std::clamp(ticks, EarliestTicks, LatestTicks), DateTimeKind::Utc);
}

void SynchronizedTime::UpdateTime() {
    const int64_t now = GetBootTime();
    if (now < _lastTimerTime) return;
    // With a stamp of 127 and a reading of 130 the clock moves on by 3 seconds. The stamp must
    // follow at once, or the same seconds would be added again on the next read.
    _currentTime = Advanced(_currentTime, now - _lastTimerTime);
    _lastTimerTime = now;
}

void SynchronizedTime::Load() {
    engine::KeepAcrossLoads(GetNode());
    synchronized = false;
    bool stored = false;
    std::optional<DateTime> nextDay;
    // The entries are read in one block because they belong together: if a single one fails, the
    // values already read are dropped too, and the branch for a missing clock below overwrites the
    // moment and the stamp.
    try {
        stored = Korvalde::SavePrefs::HasKey(LastSynchroTimeKey, true);
        if (stored) {
            _currentTime = Bounded(Korvalde::SavePrefs::Get<int64_t>(LastSynchroTimeKey, 0, true), "the stored clock");
            // The run-time clock is never negative; a negative stamp would only overflow the difference.
            _lastTimerTime = std::max<int64_t>(0, Korvalde::SavePrefs::Get<int64_t>(LastTimerTimeKey, 0, true));
        }
        _playedDays = Korvalde::SavePrefs::GetInt(PlayedDaysKey, 0, true);
        if (Korvalde::SavePrefs::HasKey(LastDayUpdateKey, true))
            nextDay = Bounded(Korvalde::SavePrefs::Get<int64_t>(LastDayUpdateKey, 0, true), "the stored day boundary");
    } catch (const std::exception& e) {
        // An entry of another kind or out of the calendar's range: the clock starts over as on a first run.
        engine::Log::Warning(std::string("SynchronizedTime: the stored clock cannot be read (") + e.what() + ")");
        stored = false;
        _playedDays = 0;
        nextDay.reset();
    }
    if (stored) {
        UpdateTime();
    } else {
        _currentTime = Bounded(DateTime::UtcNow().Ticks(), "the device clock");
        // The stamp is taken along with the device's time, so the seconds that ran before this
        // point are not added on top of it.
        _lastTimerTime = GetBootTime();
    }
    // A day here is 24 hours counted from the first clock value, not a calendar date: a first run
    // at 15:20 puts the boundary at 15:20 on the next day.
    _nextDayUpdate = nextDay ? *nextDay : _currentTime.AddDays(1);
    StartSynchronization();
    StartRoutine(SaveRoutine());
}

void SynchronizedTime::StartSynchronization() {
    // Load, the end of a pause and a regained focus all come here, and the last two can follow
    // each other closely; the test keeps them from running two routines side by side.
    if (synchronization.IsRunning()) return;
    synchronization = StartRoutine(Synchronize());
}

engine::Routine SynchronizedTime::Synchronize() {
    while (true) {
        std::shared_ptr<engine::io::HttpRequest> request;
        try {
            request = engine::io::Http::Get().Get(Constants::TIME_SERVER_ADRESS(), RequestTimeOut);
        } catch (const std::exception&) {
            // An address that cannot even be asked gives no answer, as an unreachable server does.
        }
        if (synchronized) break;
        int64_t seconds = 0;
        if (request) {
            co_await request;
            seconds = ReadUnixSeconds(request->Result());
        }
        if (seconds <= 0) {
            // This wait is also reached when no request could be made, so the loop does not spin
            // on a bad address.
            co_await engine::WaitSeconds(RetryInterval);
            continue;
        }
        const DateTime t = Bounded(DateTime::FromUnixSeconds(seconds).Ticks(), "the time server's answer");
        // Time advances the clock first, so the answer is compared with the present moment. An
        // answer that is not ahead changes nothing and leaves synchronized false; the routine
        // still ends, and the next resume or focus asks again.
        if (t > Time()) {
            _currentTime = t;
            _lastTimerTime = GetBootTime();
            synchronized = true;
        }
        break;
    }
    // Clearing the handle lets StartSynchronization start a new routine later.
    synchronization = {};
}

engine::Routine SynchronizedTime::SaveRoutine() {
    while (true) {
        co_await engine::WaitSeconds(SaveInterval);
        Save();
    }
}

void SynchronizedTime::Save() {
    if (_instantinate) _instantinate->Write();
}

void SynchronizedTime::Write() {
    // Brings the moment and its stamp up to date together, so that the stored pair matches.
    UpdateTime();
    Korvalde::SavePrefs::Set<int64_t>(LastSynchroTimeKey, _currentTime.Ticks(), true);
    Korvalde::SavePrefs::Set<int64_t>(LastTimerTimeKey, _lastTimerTime, true);
    Korvalde::SavePrefs::SetInt(PlayedDaysKey, _playedDays, true);
    Korvalde::SavePrefs::Set<int64_t>(LastDayUpdateKey, _nextDayUpdate.Ticks(), true);
}

void SynchronizedTime::RefreshDays() {
    const DateTime now = Time();
    // Each boundary passed counts as one day. If the clock is two and a half days past the
    // boundary, three days are added and the next boundary lies half a day ahead. A boundary equal
    // to the clock is not yet passed.
    while (_nextDayUpdate < now) {
        // At the largest count only the adding stops; the boundary still moves, so the loop comes
        // to its end.
        if (_playedDays < std::numeric_limits<int32_t>::max()) ++_playedDays;
        _nextDayUpdate = _nextDayUpdate.AddDays(1);
    }
}

int32_t SynchronizedTime::DaysPlayed() {
    if (!_instantinate) return 0;
    _instantinate->RefreshDays();
    return _instantinate->_playedDays;
}

TimeSpan SynchronizedTime::TimeToDayUpdate() {
    if (!_instantinate) return TimeSpan::Zero();
    // Moves the boundary up to the clock first; otherwise the span would be negative once a day
    // had passed.
    _instantinate->RefreshDays();
    return _instantinate->_nextDayUpdate - Time();
}

void SynchronizedTime::OnPause(bool paused) {
    if (paused) {
        // A suspended app may be ended by the system without a further call, so the state is
        // stored on the way out.
        Save();
    } else {
        StartSynchronization();
    }
}

void SynchronizedTime::OnFocus(bool focused) {
    if (focused) {
        StartSynchronization();
    } else {
        Save();
    }
}

void SynchronizedTime::OnQuit() {
    Save();
}

void SynchronizedTime::OnDestroy() {
    // Only the object in use clears the shared state; the end of another instance leaves the clock
    // running.
    if (_instantinate == this) {
        _instantinate.Reset();
        initialized = false;
    }
}

void SynchronizedTime::ResetForTests() {
    if (_instantinate) engine::DestroyImmediate(_instantinate->GetNode());
    _instantinate.Reset();
    initialized = false;
}
