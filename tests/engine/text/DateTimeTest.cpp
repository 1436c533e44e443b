/*
 * Checks a calendar date type that stores a moment as a count of ticks, ten million to the second,
 * starting at year 1, together with a kind: UTC, local or unspecified. The tests go from
 * components to ticks and back, then through arithmetic, text and time zones. Comparison ignores
 * the kind, so tests that care about it check it separately. The time zone and the clock source
 * belong to the whole process, so tests that change them restore them before they end.
 */
#include "engine/text/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine::text {
namespace {

// Puts the process in a time zone given as a POSIX TZ rule (no zone database needed) and restores the previous one.
class ScopedTimeZone {
public:
    // POSIX rules give the hours to add to local time to reach UTC, so the sign is the reverse of
    // the usual one: "<+03>-3" is three hours ahead of UTC.
    explicit ScopedTimeZone(const char* rule) {
        // The value is copied into a string because the setenv call below may invalidate the
        // pointer from getenv.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", rule, 1);
        // Makes the C library read TZ again; changing the variable alone need not reach the local
        // time functions.
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            // An unset TZ and an empty one mean different things, so a variable that did not exist
            // is removed rather than set to "".
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the old zone a second time, possibly in the middle of another scope.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Empty when TZ was not set before.
    std::optional<std::string> previous_;
};

// Each row is checked both ways, from components to ticks and back. The rows include both ends of
// the range and the leap day: 29 February 2024 is day 31 + 29 = 60, and 1 March 2000 is day 61.
TEST(DateTimeTest, KnownDatesHaveKnownTicksAndComponents) {
    const struct {
        int32_t year, month, day, hour, minute, second;
        int64_t ticks;
        DayOfWeek dayOfWeek;
        int32_t dayOfYear;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000, DayOfWeek::Thursday, 1},
        {2026, 12, 27, 11, 22, 47, 639'339'673'670'000'000, DayOfWeek::Sunday, 361},
        {2024, 2, 29, 0, 0, 0, 638'447'616'000'000'000, DayOfWeek::Thursday, 60},
        {2000, 3, 1, 12, 0, 0, 630'875'088'000'000'000, DayOfWeek::Wednesday, 61},
        {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        const DateTime made(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(made.Ticks(), c.ticks);
        const DateTime read(c.ticks);
        EXPECT_EQ(read.Year(), c.year);
        EXPECT_EQ(read.Month(), c.month);
        EXPECT_EQ(read.Day(), c.day);
        EXPECT_EQ(read.Hour(), c.hour);
        EXPECT_EQ(read.Minute(), c.minute);
        EXPECT_EQ(read.Second(), c.second);
        EXPECT_EQ(read.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(read.DayOfYear(), c.dayOfYear);
    }
    // The last table row stops at a whole second; the largest value also carries the fraction
    // after it.
    EXPECT_EQ(DateTime::MaxValue().Millisecond(), 999);
    EXPECT_EQ(DateTime(2026, 12, 27, 11, 22, 47).Date(), DateTime(2026, 12, 27));
    EXPECT_EQ(DateTime(2026, 12, 27, 11, 22, 47).TimeOfDay(), TimeSpan(0, 11, 22, 47));
}

TEST(DateTimeTest, CalendarRulesRejectImpossibleDates) {
    // Century years are leap years only when 400 divides them, so 2000 is one and 1900 is not.
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);

    // The constructors throw instead of carrying over: 29 February 2023 does not become 1 March,
    // and hour 24 does not become the next day.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(int64_t{-1}), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTimeTest, UnixSecondsConvertBothWays) {
    EXPECT_EQ(DateTime::FromUnixSeconds(0).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::FromUnixSeconds(0).Kind(), DateTimeKind::Utc);
    const DateTime moment = DateTime::FromUnixSeconds(1'798'370'567);
    EXPECT_EQ(moment, DateTime(2026, 12, 27, 11, 22, 47));
    EXPECT_EQ(moment.ToUnixSeconds(), 1'798'370'567);
    // Before 1970 a fraction of a second still rounds down.
    EXPECT_EQ(DateTime(DateTime::UnixEpochTicks - 1).ToUnixSeconds(), -1);
    // One tick short of a full second after 1970 still gives 0, while one tick before 1970 gives
    // -1: the division rounds towards the past, not towards zero.
    EXPECT_EQ(DateTime(DateTime::UnixEpochTicks + TimeSpan::TicksPerSecond - 1).ToUnixSeconds(), 0);
    // This many seconds is over 12,000 years, which ends well after year 9999.
    EXPECT_THROW(DateTime::FromUnixSeconds(400'000'000'000), std::out_of_range);
}

TEST(DateTimeTest, AddingRoundsToMillisecondsAndStaysInRange) {
    const DateTime start(2026, 12, 31, 23, 59, 59, DateTimeKind::Utc);
    EXPECT_EQ(start.AddSeconds(1), DateTime(2027, 1, 1));
    // Equality ignores the kind, so the line above would pass even if the kind were lost.
    EXPECT_EQ(start.AddSeconds(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(start.AddDays(-2), DateTime(2026, 12, 29, 23, 59, 59));
    EXPECT_EQ(start.AddDays(0.5), DateTime(2027, 1, 1, 11, 59, 59));
    // Half a millisecond rounds away from zero: 0.0005 s becomes 1 ms, or 10,000 ticks, 0.0004 s
    // becomes nothing, and -0.0005 s becomes -1 ms.
    EXPECT_EQ((start.AddSeconds(0.0005) - start).Ticks(), 10'000);
    EXPECT_EQ((start.AddSeconds(0.0004) - start).Ticks(), 0);
    EXPECT_EQ((start.AddSeconds(-0.0005) - start).Ticks(), -10'000);
    EXPECT_EQ(start + TimeSpan::FromSeconds(1), start.AddTicks(TimeSpan::TicksPerSecond));
    EXPECT_EQ(start - TimeSpan(1, 0, 0, 0), start.AddDays(-1));

    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    // As ticks this is far too large for 64 bits, so the range has to be checked before the number
    // is converted to an integer.
    EXPECT_THROW(DateTime::MinValue().AddDays(1e20), std::out_of_range);
    // Subtracting the most negative span moves forward in time, past the last date.
    EXPECT_THROW(DateTime::MinValue() - TimeSpan::MinValue(), std::out_of_range);
}

TEST(DateTimeTest, DifferenceAndComparisonIgnoreKind) {
    const DateTime utc(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local(2026, 1, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    // Three days and one hour. Hours() below gives the part left after whole days, 1, and not the
    // total of 73.
    const DateTime later = utc.AddSeconds(3 * 86400 + 3600);
    const TimeSpan span = later - utc;
    EXPECT_EQ(span.Days(), 3);
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_LT(utc, later);
    EXPECT_TRUE((utc - later).TotalDays() < 0);
    // A moment of 0 ticks one day on, measured against a real clock, is a long way in the past.
    EXPECT_LT((DateTime(int64_t{0}).AddDays(1) - utc).TotalDays(), -700'000);
}

TEST(DateTimeTest, UniversalSortableFormWritesTheValueAsItStands) {
    EXPECT_EQ(DateTime(2026, 12, 27, 11, 22, 47, DateTimeKind::Utc).ToString("u"), "2026-12-27 11:22:47Z");
    // The Z is written even for a local value and no conversion takes place, so a local time
    // should go through ToUniversalTime first if the text is to name the right moment.
    EXPECT_EQ(DateTime(2026, 12, 27, 11, 22, 47, DateTimeKind::Local).ToString("u"), "2026-12-27 11:22:47Z");
    EXPECT_EQ(DateTime(1, 2, 3, 4, 5, 6).ToString("u"), "0001-02-03 04:05:06Z");
    EXPECT_EQ(DateTime(2026, 12, 27, 9, 5, 47).ToString("t"), "09:05");
    EXPECT_THROW(DateTime().ToString("yyyy"), std::invalid_argument);
}

TEST(DateTimeTest, ParseReadsTheSortableFormsAndRejectsTheRest) {
    // A trailing Z gives the kind Utc, and without it the kind is Unspecified. Up to seven
    // fraction digits are read, one tick being the seventh: .25 adds 2,500,000 ticks.
    const struct {
        const char* text;
        int64_t ticks;
        DateTimeKind kind;
    } good[] = {
        {"2026-12-27 11:22:47Z", DateTime(2026, 12, 27, 11, 22, 47).Ticks(), DateTimeKind::Utc},
        {"2026-12-27 11:22:47", DateTime(2026, 12, 27, 11, 22, 47).Ticks(), DateTimeKind::Unspecified},
        {"  2026-12-27T11:22:47.25 ", DateTime(2026, 12, 27, 11, 22, 47).Ticks() + 2'500'000,
         DateTimeKind::Unspecified},
        {"2026-12-27 11:22:47.1234567Z", DateTime(2026, 12, 27, 11, 22, 47).Ticks() + 1'234'567, DateTimeKind::Utc},
        {"2024-02-29", DateTime(2024, 2, 29).Ticks(), DateTimeKind::Unspecified},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        const std::optional<DateTime> parsed = DateTime::TryParse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Ticks(), c.ticks);
        EXPECT_EQ(parsed->Kind(), c.kind);
    }

    // Besides impossible dates, the rejected texts include a time without seconds, a point with no
    // digits after it, an eighth fraction digit and a two-digit year.
    for (const char* text : {"", "garbage", "2026-13-01 00:00:00", "2023-02-29", "26-12-27", "2026-12-27 11:22",
                             "2026-12-27 24:00:00", "2026-12-27 11:22:47ZZ", "2026-12-27 11:22:47.", "2026/12/27",
                             "2026-12-27 11:22:47.12345678", "0000-01-01"}) {
        EXPECT_FALSE(DateTime::TryParse(text).has_value()) << text;
    }
    EXPECT_THROW(
        {
            try {
                DateTime::Parse("nonsense");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "String was not recognized as a valid DateTime.");
                // Thrown again so that the outer check still sees the exception after its message
                // has been compared.
                throw;
            }
        },
        std::runtime_error);

    const DateTime moment = DateTime::FromUnixSeconds(1'798'370'567);
    // The round trip is exact because the moment has no fraction of a second, which the "u" form
    // would drop.
    EXPECT_EQ(DateTime::Parse(moment.ToString("u")), moment);
}

TEST(DateTimeTest, LocalConversionUsesTheProcessTimeZone) {
    const DateTime utc(2026, 7, 1, 12, 0, 0, DateTimeKind::Utc);
    {
        const ScopedTimeZone zone("<+03>-3");
        const DateTime local = utc.ToLocalTime();
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        EXPECT_EQ(local.Hour(), 15);
        // Converting a value that is already local changes nothing; a second shift would give 18.
        EXPECT_EQ(local.ToLocalTime(), local);
        EXPECT_EQ(local.ToUniversalTime(), utc);
        EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
        // Unspecified counts as UTC on the way to local time and as local time on the way to UTC.
        const DateTime unspecified = DateTime::SpecifyKind(utc, DateTimeKind::Unspecified);
        EXPECT_EQ(unspecified.ToLocalTime().Hour(), 15);
        EXPECT_EQ(unspecified.ToUniversalTime().Hour(), 9);
        // Three hours more would pass the last date, and three hours less, on the next line, would
        // fall before the first. Both conversions stop at the limit instead of throwing.
        EXPECT_EQ(DateTime::MaxValue().ToLocalTime(), DateTime::MaxValue());
        EXPECT_EQ(DateTime::MinValue().ToUniversalTime(), DateTime::MinValue());
    }
    {
        // The rule has summer time from March to November, so 12:00 UTC is 8:00 in July, four
        // hours behind, and 7:00 in January, five behind.
        const ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(utc.ToLocalTime().Hour(), 8);
        const DateTime winter(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc);
        EXPECT_EQ(winter.ToLocalTime().Hour(), 7);
        EXPECT_EQ(winter.ToLocalTime().ToUniversalTime(), winter);
        EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
    }
}

TEST(DateTimeTest, NowComesFromTheSystemClockUnlessASourceIsSet) {
    const DateTime fixed(2026, 12, 27, 11, 22, 47, DateTimeKind::Utc);
    // The source refers to a local variable of this test, so it must be removed before the test
    // returns.
    DateTime::SetUtcNowSource([&] { return fixed.Ticks(); });
    EXPECT_EQ(DateTime::UtcNow(), fixed);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    {
        const ScopedTimeZone zone("<+03>-3");
        EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
        EXPECT_EQ(DateTime::Now().Hour(), 14);
    }
    // An empty function brings the system clock back.
    DateTime::SetUtcNowSource({});
    const int64_t systemSeconds = static_cast<int64_t>(std::time(nullptr));
    // The two clocks are read one after the other, so a minute of difference is allowed.
    EXPECT_NEAR(static_cast<double>(DateTime::UtcNow().ToUnixSeconds()), static_cast<double>(systemSeconds), 60.0);
}

}  // namespace
}  // namespace engine::text
