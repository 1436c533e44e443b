#include "engine/text/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace engine::text {
namespace {

// Enough digits to write any double exactly: the longest exact expansion (of the smallest subnormal) has 767
// significant digits.
constexpr int ExactPrecision = 780;
constexpr int GuardDigits = 16;

struct Scientific {
    std::string_view mantissa;  // digits without the point
    int32_t exponent = 0;
};

// Splits "d.ddde±xx" as written by to_chars into its digits and exponent; the point is dropped in place.
Scientific Split(char* first, char* last) {
    char* e = first;
    while (e != last && *e != 'e')
        ++e;
    Scientific s;
    // to_chars writes no terminator, so the exponent is read within the written characters only.
    const char* exponent = e + 1;
    if (exponent != last && *exponent == '+') ++exponent;
    std::from_chars(exponent, last, s.exponent);
    char* out = first;
    for (char* p = first; p != e; ++p) {
        if (*p != '.') *out++ = *p;
    }
    s.mantissa = std::string_view(first, static_cast<size_t>(out - first));
    return s;
}

// Whether the digits beyond the first `kept` of |value| amount to at least one half of the last kept digit.
bool TailIsAtLeastHalf(double value, std::string_view shown, size_t kept) {
    const std::string_view tail = shown.substr(kept);
    if (tail.empty()) return false;
    const bool lookslikeExactHalf = tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string_view::npos;
    if (!lookslikeExactHalf) return tail[0] >= '5';
    // The guard digits were rounded themselves, so a tail that reads exactly 5000... may hide a value just below
    // the half; only the exact expansion tells.
    char exact[ExactPrecision + 16];
    const auto result =
        std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, ExactPrecision);
    const Scientific s = Split(exact, result.ptr);
    return s.mantissa.size() > kept && s.mantissa[kept] >= '5';
}

}  // namespace

DecimalNumber DecimalNumber::FromDouble(double value, int32_t significantDigits) {
    DecimalNumber n;
    if (value == 0.0) return n;
    n.negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    char buffer[64];
    const int precision = significantDigits - 1 + GuardDigits;
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, precision);
    const Scientific s = Split(buffer, result.ptr);

    const size_t kept = static_cast<size_t>(significantDigits);
    n.digits.assign(s.mantissa.substr(0, kept));
    n.scale = s.exponent + 1;
    if (TailIsAtLeastHalf(magnitude, s.mantissa, kept)) {
        // Carry: the digit string grows by one leading "1" only when every kept digit was a 9.
        size_t i = n.digits.size();
        while (i > 0 && n.digits[i - 1] == '9')
            --i;
        if (i == 0) {
            n.digits = "1";
            ++n.scale;
        } else {
            ++n.digits[i - 1];
            n.digits.resize(i);
        }
    }
    while (!n.digits.empty() && n.digits.back() == '0')
        n.digits.pop_back();
    if (n.digits.empty()) n = DecimalNumber{};
    return n;
}

DecimalNumber DecimalNumber::FromInteger(int64_t value) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps INT64_MIN representable.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return FromUnsigned(magnitude, negative);
}

DecimalNumber DecimalNumber::FromUnsigned(uint64_t value, bool negative) {
    DecimalNumber n;
    if (value == 0) return n;
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    n.digits.assign(buffer, result.ptr);
    n.scale = static_cast<int32_t>(n.digits.size());
    while (n.digits.back() == '0')
        n.digits.pop_back();
    n.negative = negative;
    return n;
}

void DecimalNumber::RoundAt(int32_t position) {
    const int32_t length = static_cast<int32_t>(digits.size());
    int32_t i = position < 0 ? 0 : (position < length ? position : length);
    if (i == position && i < length && digits[static_cast<size_t>(i)] >= '5') {
        while (i > 0 && digits[static_cast<size_t>(i - 1)] == '9')
            --i;
        if (i > 0) {
            ++digits[static_cast<size_t>(i - 1)];
        } else {
            ++scale;
            digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && digits[static_cast<size_t>(i - 1)] == '0')
            --i;
    }
    digits.resize(static_cast<size_t>(i));
    if (i == 0) {
        scale = 0;
        negative = false;
    }
}

}  // namespace engine::text
