/*
 * Checks the two calculations behind the league countdown: the moment of the next weekly reset,
 * and the text shown for the time left. Both are plain functions of their arguments, so the cases
 * are tables of input and expected result with no engine running.
 */
#include "game/shared/LeaderboardTimer.h"
#include "game/shared/LeaderboardWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::text::DateTime;
using engine::text::TimeSpan;

TEST(LeaderboardClockTest, TheResetIsTheFirstMonday3AmUtcStrictlyAfterNow) {
    // 2026-12-28 is a Monday.
    const struct {
        const char* now;
        int milliseconds;
        const char* reset;
    } cases[] = {
        {"2026-12-28 01:30:00", 0, "2026-12-28 03:00:00"},   {"2026-12-28 02:10:30", 0, "2026-12-28 03:00:00"},
        {"2026-12-28 02:59:59", 950, "2026-12-28 03:00:00"}, {"2026-12-28 03:00:00", 0, "2027-01-04 03:00:00"},
        {"2026-12-28 03:00:00", 1, "2027-01-04 03:00:00"},   {"2027-01-03 23:20:00", 0, "2027-01-04 03:00:00"},
        {"2026-12-30 12:00:00", 0, "2027-01-04 03:00:00"},   {"2026-12-27 03:00:00", 0, "2026-12-28 03:00:00"},
    };
    for (const auto& c : cases) {
        // The parsed text has whole seconds, so milliseconds are added as ticks of 100 ns, 10,000
        // to each: 950 ms is 9,500,000 ticks. At 03:00:00 exactly the reset is already a week
        // away.
        const DateTime now = DateTime::Parse(c.now).AddTicks(c.milliseconds * 10'000LL);
        EXPECT_EQ(LeaderboardWindow::NextWeekLeagueReset(now).Ticks(), DateTime::Parse(c.reset).Ticks())
            << c.now << " +" << c.milliseconds << " ms";
    }
}

TEST(LeaderboardClockTest, TheCountdownShowsDaysOrSecondsAndHidesPastTheReset) {
    const auto span = [](int days, int hours, int minutes, int seconds) {
        // For 1, 2, 3, 4 this gives ((24 + 2) * 60 + 3) * 60 + 4 = 93,784 seconds.
        return TimeSpan::FromSeconds(((days * 24.0 + hours) * 60.0 + minutes) * 60.0 + seconds);
    };
    using O = std::optional<std::string>;
    const struct {
        TimeSpan remaining;
        bool russian;
        bool visible;
        O day;
        std::string hour, min;
        O sec;
    } cases[] = {
        {span(1, 2, 3, 4), false, true, "1d", "02h", "03m", std::nullopt},
        {span(0, 2, 3, 4), false, true, std::nullopt, "02h", "03m", "04s"},
        {span(6, 23, 59, 59), true, true, "6д", "23ч", "59м", std::nullopt},
        {span(0, 0, 0, 9), true, true, std::nullopt, "00ч", "00м", "09с"},
        {span(0, 0, 0, -1), false, false, std::nullopt, "", "", std::nullopt},
    };
    // An empty optional means the part is not shown: seconds give way once there is a day, and
    // days are left out at zero.
    for (const auto& c : cases) {
        const LeaderboardTimer::Countdown shown = LeaderboardTimer::Format(c.remaining, c.russian);
        EXPECT_EQ(shown.visible, c.visible);
        EXPECT_EQ(shown.day, c.day);
        EXPECT_EQ(shown.hour, c.hour);
        EXPECT_EQ(shown.min, c.min);
        EXPECT_EQ(shown.sec, c.sec);
    }
}

}  // namespace
