/*
 * Converts between one count of 100 ns ticks and calendar fields, text, Unix seconds and local
 * time. Calendar work goes through a pair of day-number conversions that count from 1970, and
 * UnixEpochDays shifts between that origin and the ticks' own origin in year 1. Adding and
 * subtracting spans ends in AddTicks, which throws outside the valid range, while zone conversions
 * clamp to it. The current time comes from a replaceable source shared by the whole process, and a
 * mutex guards that source.
 */
#include "engine/text/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace engine::text {
namespace {

constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t UnixEpochDays = DateTime::UnixEpochTicks / TicksPerDay;

[[noreturn]] void Unrepresentable() {
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
}

// Days since 1970-01-01 of a proleptic Gregorian date (valid for any year, leap rules of 4, 100, 400).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counting January and February as the end of the previous year puts the leap day last, so the
    // day offsets of the other months do not depend on leap years.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted by 399 to floor them: year -1
    // belongs to era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before each month: 0, 31, 61, 92
    // for March to June.
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the day number of 1970-01-01 counted from
    // 0000-03-01, so that date returns 0.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, using the same eras and the same years that start in March.
void CivilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would give year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 /
    // 153 = 1, April.
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int32_t>(yoe + era * 400 + (month <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Plain division rounds toward zero, so the quotient drops by one when there is a remainder
    // and the signs differ: -1 / 10 becomes -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Lets a zone conversion near either end of the range stop at the limit, where the constructor
// would throw.
int64_t ClampTicks(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

// The process's UTC offset, in seconds, at a moment given as Unix seconds.
int64_t LocalOffsetSeconds(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    std::tm local{};
    // A moment the C library cannot break down is treated as having no offset from UTC.
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

std::mutex& NowSourceMutex() {
    static std::mutex m;
    return m;
}
// Hold NowSourceMutex while reading or replacing the returned function.
DateTime::UtcNowSource& NowSource() {
    static DateTime::UtcNowSource source;
    return source;
}

int64_t SystemUtcTicks() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

// The width is a minimum: 7 at width 2 gives "07", and 123 gives "123". The value must not be
// negative, since the remainders would then not map to digits.
void AppendDigits(std::string& out, int64_t value, int width) {
    char buffer[24];
    int n = 0;
    do {
        buffer[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i)
        out.push_back('0');
    while (n > 0)
        out.push_back(buffer[--n]);
}

// Reads exactly `count` digits at pos.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int32_t& value) {
    // The position moves only on success, but value may already hold a partial number when this
    // fails.
    if (pos + count > text.size()) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

// A mismatch leaves the position alone, so TryParse can test for one separator and then another.
bool ReadChar(std::string_view text, size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks)
        throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : kind_(kind) {
    // DaysInMonth throws for a bad year or month, so the day count below is computed only from a
    // real date.
    if (day < 1 || day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    const int64_t days = DaysFromCivil(year, month, day) + UnixEpochDays;
    ticks_ = days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond;
}

DateTime DateTime::UtcNow() {
    UtcNowSource source;
    {
        // The source is copied under the lock and called after it is released, so a source that
        // itself uses UtcNow or SetUtcNowSource does not deadlock. A replaced source may therefore
        // still finish a call already begun.
        std::lock_guard lock(NowSourceMutex());
        source = NowSource();
    }
    return DateTime(source ? source() : SystemUtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

void DateTime::SetUtcNowSource(UtcNowSource source) {
    std::lock_guard lock(NowSourceMutex());
    NowSource() = std::move(source);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // Checking the limits in seconds first keeps the multiplication into ticks below from
    // overflowing.
    constexpr int64_t minSeconds = -UnixEpochTicks / TicksPerSecond;
    constexpr int64_t maxSeconds = (MaxTicks - UnixEpochTicks) / TicksPerSecond;
    if (seconds < minSeconds || seconds > maxSeconds) Unrepresentable();
    return DateTime(UnixEpochTicks + seconds * TicksPerSecond, DateTimeKind::Utc);
}

int64_t DateTime::ToUnixSeconds() const {
    // Flooring matters before 1970: half a second before the epoch gives -1, not 0.
    return FloorDiv(ticks_ - UnixEpochTicks, TicksPerSecond);
}

bool DateTime::IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    static constexpr int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

DateTime::Civil DateTime::CivilDate() const {
    // Ticks are never negative, so plain division already rounds down to the day.
    Civil c{};
    CivilFromDays(ticks_ / TicksPerDay - UnixEpochDays, c.year, c.month, c.day);
    return c;
}

int32_t DateTime::Year() const {
    return CivilDate().year;
}
int32_t DateTime::Month() const {
    return CivilDate().month;
}
int32_t DateTime::Day() const {
    return CivilDate().day;
}
int32_t DateTime::Hour() const {
    return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerHour % 24);
}
int32_t DateTime::Minute() const {
    return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMinute % 60);
}
int32_t DateTime::Second() const {
    return static_cast<int32_t>(ticks_ / TicksPerSecond % 60);
}
int32_t DateTime::Millisecond() const {
    return static_cast<int32_t>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
}

DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::text::DayOfWeek>((ticks_ / TicksPerDay + 1) % 7);
}

int32_t DateTime::DayOfYear() const {
    const Civil c = CivilDate();
    // The difference counts from 0 on January 1, hence the added one: March 1 of a leap year is 60
    // + 1 = 61.
    return static_cast<int32_t>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1) + 1);
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TicksPerDay, kind_);
}

TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks_ % TicksPerDay);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    const int64_t offset = LocalOffsetSeconds(ToUnixSeconds());
    return DateTime(ClampTicks(ticks_ + offset * TicksPerSecond), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset belongs to the UTC moment we are looking for; a first guess from the local reading, corrected once,
    // lands on it everywhere except around a zone change.
    const int64_t localSeconds = ToUnixSeconds();
    const int64_t guess = LocalOffsetSeconds(localSeconds);
    // For a local 12:00 at two hours ahead of UTC, the guess is 7200 and this second lookup is
    // made at 10:00 UTC.
    const int64_t offset = LocalOffsetSeconds(localSeconds - guess);
    return DateTime(ClampTicks(ticks_ - offset * TicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::AddSeconds(double seconds) const {
    constexpr double maxMillis = static_cast<double>(MaxTicks / TimeSpan::TicksPerMillisecond) + 1;
    // Adding half a millisecond in the direction of the sign and then truncating turns 12.5 into
    // 13 and -12.5 into -13.
    const double millis = std::trunc(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5));
    // The negated test also rejects NaN, for which both comparisons are false. It bounds the value
    // so that neither the cast nor the multiplication can overflow; AddTicks then makes the exact
    // range check.
    if (!(millis > -maxMillis && millis < maxMillis)) throw std::out_of_range("Value to add was out of range.");
    return AddTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddDays(double days) const {
    // The result is rounded to whole milliseconds, as AddSeconds does.
    return AddSeconds(days * 86400.0);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(ticks_, ticks, &sum) || sum < 0 || sum > MaxTicks) Unrepresentable();
    return DateTime(sum, kind_);
}

DateTime DateTime::operator-(TimeSpan span) const {
    // INT64_MIN has no positive counterpart, so negating it would overflow.
    if (span.Ticks() == INT64_MIN) Unrepresentable();
    return AddTicks(-span.Ticks());
}

std::string DateTime::ToString(std::string_view format) const {
    std::string out;
    if (format == "u" || format == "t") {
        const Civil c = CivilDate();
        if (format == "u") {
            AppendDigits(out, c.year, 4);
            out.push_back('-');
            AppendDigits(out, c.month, 2);
            out.push_back('-');
            AppendDigits(out, c.day, 2);
            out.push_back(' ');
        }
        // Both formats share the hours and minutes; "u" wraps them with the date and the seconds.
        // Fractions of a second are cut off, not rounded.
        AppendDigits(out, Hour(), 2);
        out.push_back(':');
        AppendDigits(out, Minute(), 2);
        if (format == "u") {
            out.push_back(':');
            AppendDigits(out, Second(), 2);
            out.push_back('Z');
        }
        return out;
    }
    throw std::invalid_argument("Input string was not in a correct format.");
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);

    size_t pos = 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, day)) {
        return std::nullopt;
    }
    int64_t fraction = 0;
    // The time is optional, and a "Z" may follow the date directly, which then means midnight UTC.
    if (ReadChar(text, pos, ' ') || ReadChar(text, pos, 'T')) {
        if (!ReadDigits(text, pos, 2, hour) || !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
            !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, second)) {
            return std::nullopt;
        }
        if (ReadChar(text, pos, '.')) {
            // Each digit is worth a tenth of the one before, starting at 1,000,000 ticks: ".25"
            // adds 2,000,000 and 500,000.
            int64_t scale = TicksPerSecond;
            size_t digits = 0;
            for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
                // One tick is the seventh decimal, so an eighth digit is refused rather than
                // rounded.
                if (digits >= 7) return std::nullopt;
                scale /= 10;
                fraction += (text[pos] - '0') * scale;
            }
            if (digits == 0) return std::nullopt;
        }
    }
    const bool utc = ReadChar(text, pos, 'Z');
    if (pos != text.size()) return std::nullopt;

    // Repeats the constructor's limits so that a bad date yields an empty result instead of an
    // exception. Year and month come before DaysInMonth because it throws for them; four digits
    // cannot exceed 9999.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    const DateTime whole(year, month, day, hour, minute, second, utc ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    // The fraction is below one second, so even the last second of 9999 stays in range, and the
    // kind is kept.
    return whole.AddTicks(fraction);
}

DateTime DateTime::Parse(std::string_view text) {
    if (auto value = TryParse(text)) return *value;
    throw std::runtime_error("String was not recognized as a valid DateTime.");
}

}  // namespace engine::text
