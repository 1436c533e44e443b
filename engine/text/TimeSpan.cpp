/*
 * Builds durations from parts or floating-point counts and does checked arithmetic on them, all on
 * one signed 64-bit tick count. The From functions differ only in the milliseconds per unit they
 * pass to Interval, which rounds and checks the range. Results that do not fit end in Overflow
 * instead of wrapping.
 */
#include "engine/text/TimeSpan.h"

#include <cmath>
#include <stdexcept>

namespace engine::text {
namespace {

[[noreturn]] void Overflow() {
    throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
}

// The platform keeps whole milliseconds when a span is made from a floating-point count, rounding halves away from
// zero; a tick-exact conversion would make 0.1 seconds come out as 999999 ticks.
TimeSpan Interval(double value, double millisecondsPerUnit) {
    // Tested first, since NaN would also fail the range check below and be reported as an
    // overflow.
    if (std::isnan(value)) throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    // The cast below truncates toward zero, so adding half a unit away from zero rounds: 1.5
    // becomes 2.0 and gives 2 ms, -1.5 gives -2 ms.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    constexpr double limit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    // Staying strictly inside the limit keeps both the cast and the multiplication in range;
    // infinities are refused here too.
    if (!(millis < limit && millis > -limit)) Overflow();
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

}  // namespace

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) {
    const int64_t parts[] = {days, hours, minutes, seconds};
    const int64_t units[] = {TicksPerDay, TicksPerHour, TicksPerMinute, TicksPerSecond};
    int64_t total = 0;
    for (int i = 0; i < 4; ++i) {
        int64_t part = 0;
        // Each product and each sum is checked: 10675199 days still fit, 10675200 throw.
        if (__builtin_mul_overflow(parts[i], units[i], &part) || __builtin_add_overflow(total, part, &total)) {
            Overflow();
        }
    }
    ticks_ = total;
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return Interval(seconds, 1000.0);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return Interval(milliseconds, 1.0);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return Interval(minutes, 60'000.0);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return Interval(hours, 3'600'000.0);
}
TimeSpan TimeSpan::FromDays(double days) {
    return Interval(days, 86'400'000.0);
}

TimeSpan TimeSpan::Duration() const {
    // The smallest value has no positive counterpart in 64 bits, so negating it would be
    // undefined.
    if (ticks_ == INT64_MIN) Overflow();
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) Overflow();
    return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t difference = 0;
    // Subtracts directly instead of adding the negated span, so MinValue can be subtracted where
    // the result fits: -1 tick minus MinValue is MaxValue.
    if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) Overflow();
    return TimeSpan(difference);
}

TimeSpan TimeSpan::operator-() const {
    if (ticks_ == INT64_MIN) Overflow();
    return TimeSpan(-ticks_);
}

}  // namespace engine::text
