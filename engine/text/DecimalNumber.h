#pragma once

#include <cstdint>
#include <string>

namespace engine::text {

// A number as the formatters see it: its significant decimal digits, where the decimal point sits among them, and
// its sign. The value is 0.d1d2d3... × 10^scale; digits hold no leading or trailing zeros, and zero is the empty
// digit string with scale 0 and no sign, so a formatted result never reads "-0".
struct DecimalNumber {
    std::string digits;
    int32_t scale = 0;
    bool negative = false;

    // The exact binary value rounded to `significantDigits` decimal digits, halves away from zero. Formatting
    // rounds this decimal value again where the format asks for fewer digits, which is how the platform keeps
    // 0.125 ("F2" → "0.13") and 1.005 ("F2" → "1.01") reading as written. The value must be finite.
    static DecimalNumber FromDouble(double value, int32_t significantDigits);
    static DecimalNumber FromInteger(int64_t value);
    static DecimalNumber FromUnsigned(uint64_t value, bool negative);

    bool IsZero() const { return digits.empty(); }

    // Keeps the first `position` digits, rounding the rest half away from zero; a position at or below zero leaves
    // at most a carry into a new leading digit. Trailing zeros are dropped, and a result of zero loses its sign.
    void RoundAt(int32_t position);
};

}  // namespace engine::text
