#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/TimeSpan.h"

namespace engine::text {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A moment of the proleptic Gregorian calendar as ticks of 100 ns since 0001-01-01 00:00:00, with a kind that says
// whether it is UTC, local time or unspecified. The ticks are the value: comparison and subtraction ignore the kind,
// and nothing converts between zones unless asked to. Valid from 0001-01-01 to 9999-12-31 23:59:59.9999999;
// constructing or reaching a moment outside that range throws std::out_of_range.
class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // Supplies the current UTC time as ticks; see SetUtcNowSource.
    using UtcNowSource = std::function<int64_t()>;

    constexpr DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    // The system clock, unless a source has been set.
    static DateTime UtcNow();
    // UtcNow() in the process's time zone.
    static DateTime Now();
    // Replaces the system clock for UtcNow() and Now(), so that tests can fix "now"; an empty source restores the
    // system clock.
    static void SetUtcNowSource(UtcNowSource source);

    // A UTC moment whole seconds after 1970-01-01 00:00:00.
    static DateTime FromUnixSeconds(int64_t seconds);
    // Whole seconds since 1970-01-01 00:00:00 of the ticks as they stand (no zone conversion), rounded down.
    int64_t ToUnixSeconds() const;

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }
    static bool IsLeapYear(int32_t year);
    // Throws std::out_of_range for a month outside 1..12 or a year outside 1..9999.
    static int32_t DaysInMonth(int32_t year, int32_t month);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }

    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const;
    int32_t Minute() const;
    int32_t Second() const;
    int32_t Millisecond() const;
    engine::text::DayOfWeek DayOfWeek() const;
    int32_t DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    // Unspecified counts as UTC when converting to local time and as local time when converting to UTC. The offset
    // is the one the process's time zone has at that moment (daylight saving included); a local time that falls in a
    // gap or an overlap of a zone change takes one of the two offsets around the change. The result is kept within
    // the valid range.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // Fractions of a second are rounded to the nearest millisecond, halves away from zero, as the platform does.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // "u": the universal sortable form "2026-12-27 11:22:47Z", written from the value as it stands (a local time is
    // not converted first). "t": the short time "11:22". Any other format throws std::invalid_argument.
    std::string ToString(std::string_view format) const;

    // Reads "yyyy-MM-dd", optionally followed by a blank or "T" and "HH:mm:ss" with an optional fraction of up to 7
    // digits, then an optional "Z"; blanks around the text are ignored. With "Z" the kind is UTC, otherwise
    // unspecified; the value is never converted. This covers the "u" form and the server's date-time cells.
    static std::optional<DateTime> TryParse(std::string_view text);
    // As TryParse; throws std::runtime_error("String was not recognized as a valid DateTime.") on failure.
    static DateTime Parse(std::string_view text);

private:
    struct Civil {
        int32_t year, month, day;
    };
    Civil CivilDate() const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine::text
