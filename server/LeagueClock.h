#pragma once

#include <cstdint>
#include <functional>

namespace tbserver {

// The weekly league's calendar: a week starts every Monday at 03:00 UTC, as the game's countdown shows it. Times
// are Unix seconds; the clock is the system's unless a test gives its own.
class LeagueClock {
public:
    using Source = std::function<int64_t()>;

    LeagueClock();
    explicit LeagueClock(Source now) : now_(std::move(now)) {}

    int64_t Now() const { return now_(); }
    // The start of the week that holds the time.
    static int64_t WeekStart(int64_t unixSeconds);
    int64_t CurrentWeek() const { return WeekStart(Now()); }

    static constexpr int64_t WeekSeconds = 7 * 24 * 3600;

private:
    std::function<int64_t()> now_;
};

}  // namespace tbserver
