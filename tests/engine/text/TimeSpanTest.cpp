/*
 * Checks TimeSpan, a signed length of time counted in ticks of 100 nanoseconds, so that one second
 * is 10,000,000 ticks. The tests cover splitting a span into components, whole totals, rounding of
 * floating-point input, arithmetic and ordering, and the errors thrown at the ends of the range.
 * Results are compared as ticks where exactness matters.
 */
#include "engine/text/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace engine::text {
namespace {

TEST(TimeSpanTest, ComponentsAndTotals) {
    // Every component carries the span's sign. Constructor parts beyond their usual range carry
    // upward: 25 h, 61 min and 61 s make 1 day, 2 h, 2 min and 1 s. 9,999 ticks is one short of a
    // millisecond and is cut to 0, not rounded.
    const struct {
        TimeSpan span;
        int32_t days, hours, minutes, seconds, milliseconds;
    } cases[] = {
        {TimeSpan::FromSeconds(90061.5), 1, 1, 1, 1, 500},
        {TimeSpan::FromSeconds(-90061.5), -1, -1, -1, -1, -500},
        // Exactly one day reads 0 hours: components are parts of the span, not totals.
        {TimeSpan(1, 0, 0, 0), 1, 0, 0, 0, 0},
        {TimeSpan(1, 0, 0, 0) - TimeSpan::FromSeconds(1), 0, 23, 59, 59, 0},
        {TimeSpan(0, 25, 61, 61), 1, 2, 2, 1, 0},
        {TimeSpan::FromTicks(9'999), 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span.Ticks());
        EXPECT_EQ(c.span.Days(), c.days);
        EXPECT_EQ(c.span.Hours(), c.hours);
        EXPECT_EQ(c.span.Minutes(), c.minutes);
        EXPECT_EQ(c.span.Seconds(), c.seconds);
        EXPECT_EQ(c.span.Milliseconds(), c.milliseconds);
    }

    // Totals express the whole span in one unit with its fraction: 36 hours is 1.5 days, though
    // the Days component would be 1.
    const TimeSpan span = TimeSpan::FromHours(36);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 36.0);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 2160.0);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 129600.0);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 129600000.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromTicks(-5'000'000).TotalSeconds(), -0.5);
}

TEST(TimeSpanTest, FloatingPointCountsRoundToWholeMilliseconds) {
    // One millisecond is 10,000 ticks, and halves go away from zero: 0.0005 s is half a
    // millisecond and becomes 10,000 ticks, while 0.0004999 s becomes 0. A third of a second keeps
    // 333 ms.
    const struct {
        double seconds;
        int64_t ticks;
    } cases[] = {
        {0.1, 1'000'000},     {0.0005, 10'000},       {0.0004999, 0}, {-0.0005, -10'000},
        {1.0 / 3, 3'330'000}, {600.0, 6'000'000'000}, {0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).Ticks(), c.ticks) << c.seconds;
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), TimeSpan::TicksPerDay);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan::FromSeconds(90));
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 20'000);
}

TEST(TimeSpanTest, ArithmeticAndOrdering) {
    const TimeSpan a = TimeSpan::FromSeconds(10), b = TimeSpan::FromSeconds(4);
    EXPECT_EQ((a + b).TotalSeconds(), 14.0);
    EXPECT_EQ((b - a).TotalSeconds(), -6.0);
    EXPECT_EQ((-a).TotalSeconds(), -10.0);
    EXPECT_EQ((b - a).Duration(), TimeSpan::FromSeconds(6));
    EXPECT_LT(b, a);
    EXPECT_GT(TimeSpan::Zero(), b - a);
    TimeSpan c = a;
    c += b;
    c -= a;
    EXPECT_EQ(c, b);
}

TEST(TimeSpanTest, OutOfRangeThrowsInsteadOfWrapping) {
    EXPECT_THROW(TimeSpan::FromSeconds(1e300), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromDays(-1e20), std::overflow_error);
    // Infinity counts as out of range, but NaN has no place in any range and gets a different
    // exception type.
    EXPECT_THROW(TimeSpan::FromSeconds(INFINITY), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromSeconds(NAN), std::invalid_argument);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan::FromTicks(1), std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan::FromTicks(1), std::overflow_error);
    // The lowest value has no positive counterpart, so neither negation nor Duration can represent
    // the result.
    EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), std::overflow_error);
    // Each argument fits its int32_t, but the product in ticks passes the 64-bit range: about
    // 2.1e9 days is 1.9e21 ticks against a limit near 9.2e18.
    EXPECT_THROW(TimeSpan(INT32_MAX, 0, 0, 0), std::overflow_error);
    EXPECT_THROW(TimeSpan(0, INT32_MAX, 0, 0), std::overflow_error);
}

}  // namespace
}  // namespace engine::text
