#include "server/LeagueClock.h"

#include <ctime>

namespace tbserver {
namespace {

// 1970-01-05 was a Monday; its 03:00 UTC anchors every week.
constexpr int64_t kFirstWeekStart = 4 * 24 * 3600 + 3 * 3600;

}  // namespace

LeagueClock::LeagueClock() : now_([] { return static_cast<int64_t>(std::time(nullptr)); }) {}

int64_t LeagueClock::WeekStart(int64_t unixSeconds) {
    int64_t since = unixSeconds - kFirstWeekStart;
    int64_t weeks = since / WeekSeconds;
    if (since % WeekSeconds < 0) --weeks;
    return kFirstWeekStart + weeks * WeekSeconds;
}

}  // namespace tbserver
