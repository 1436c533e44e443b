#include "game/core/server/SynchronizedTime.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/io/Http.h"
#include "game/core/common/Constants.h"
#include "game/core/common/NumberText.h"
#include "game/core/store/SavePrefs.h"

#include <cmath>
#include <optional>

ENGINE_REGISTER_COMPONENT(SynchronizedTime)

namespace {

using engine::text::DateTime;
using engine::text::DateTimeKind;
using engine::text::TimeSpan;

// The time server's answer in Unix seconds; 0 for anything that is not a usable one.
int64_t ReadUnixSeconds(const engine::io::HttpResult& result) {
    if (result.isNetworkError || result.status < 200 || result.status > 299) return 0;
    int64_t seconds = 0;
    try {
        seconds = NumberText::ParseInt64(result.text);
    } catch (const std::exception&) {
        return 0;
    }
    // A moment the calendar cannot hold is no answer either.
    constexpr int64_t latest = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    return seconds > latest ? 0 : seconds;
}

}  // namespace

void SynchronizedTime::Init() {
    if (_instantinate) return;
    engine::Node* node = engine::Node::Create("SynchronizedTime");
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

void SynchronizedTime::UpdateTime() {
    const int64_t now = GetBootTime();
    if (now < _lastTimerTime) return;
    _currentTime = _currentTime.AddTicks((now - _lastTimerTime) * TimeSpan::TicksPerSecond);
    _lastTimerTime = now;
}

void SynchronizedTime::Load() {
    engine::KeepAcrossLoads(GetNode());
    synchronized = false;
    bool stored = false;
    std::optional<DateTime> nextDay;
    try {
        stored = Korvalde::SavePrefs::HasKey(LastSynchroTimeKey, true);
        if (stored) {
            _currentTime = DateTime(Korvalde::SavePrefs::Get<int64_t>(LastSynchroTimeKey, 0, true), DateTimeKind::Utc);
            _lastTimerTime = Korvalde::SavePrefs::Get<int64_t>(LastTimerTimeKey, 0, true);
        }
        _playedDays = Korvalde::SavePrefs::GetInt(PlayedDaysKey, 0, true);
        if (Korvalde::SavePrefs::HasKey(LastDayUpdateKey, true))
            nextDay = DateTime(Korvalde::SavePrefs::Get<int64_t>(LastDayUpdateKey, 0, true), DateTimeKind::Utc);
    } catch (const std::exception& e) {
        // An entry of another kind or out of the calendar's range: the clock starts over as on a first run.
        engine::Log::Warning(std::string("SynchronizedTime: the stored clock cannot be read (") + e.what() + ")");
        stored = false;
        _playedDays = 0;
        nextDay.reset();
    }
    if (stored) {
        const int64_t now = GetBootTime();
        if (now > _lastTimerTime) {
            _currentTime = _currentTime.AddTicks((now - _lastTimerTime) * TimeSpan::TicksPerSecond);
            _lastTimerTime = now;
        }
    } else {
        _currentTime = DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc);
        _lastTimerTime = GetBootTime();
    }
    _nextDayUpdate = nextDay ? *nextDay : _currentTime.AddDays(1);
    StartSynchronization();
    StartRoutine(SaveRoutine());
}

void SynchronizedTime::StartSynchronization() {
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
            co_await engine::WaitSeconds(RetryInterval);
            continue;
        }
        const DateTime t = DateTime::FromUnixSeconds(seconds);
        if (t > Time()) {
            _currentTime = t;
            _lastTimerTime = GetBootTime();
            synchronized = true;
        }
        break;
    }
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
    UpdateTime();
    Korvalde::SavePrefs::Set<int64_t>(LastSynchroTimeKey, _currentTime.Ticks(), true);
    Korvalde::SavePrefs::Set<int64_t>(LastTimerTimeKey, _lastTimerTime, true);
    Korvalde::SavePrefs::SetInt(PlayedDaysKey, _playedDays, true);
    Korvalde::SavePrefs::Set<int64_t>(LastDayUpdateKey, _nextDayUpdate.Ticks(), true);
}

void SynchronizedTime::RefreshDays() {
    const DateTime now = Time();
    while (_nextDayUpdate < now) {
        ++_playedDays;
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
    _instantinate->RefreshDays();
    return _instantinate->_nextDayUpdate - Time();
}

void SynchronizedTime::OnPause(bool paused) {
    if (paused) {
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
