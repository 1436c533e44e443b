#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

// Number texts in the platform's numeric formats, culture-invariant: a point as decimal separator, "," between
// groups of three digits, "-" before negative numbers, "Infinity", "-Infinity" and "NaN".
//
// A format of one letter and up to two digits is a standard format:
// - "" or "G"/"Gn": the default text. A float keeps 7 significant digits, a double 15, integers all of theirs; the
//   exponent form ("1E-05", "1.5E+20") is used when the exponent is below -5 or not below the digit count.
// - "R": the shortest of the 7 (float) or 15 (double) digit text and the 9 or 17 digit text that reads back as the
//   same value.
// - "Fn" fixed with n decimals (2 when n is left out); "Nn" the same with group separators; "Pn" percent, the value
//   times 100 with n decimals and "%" without a space ("P0" of 0.33 is "33%").
// - "Xn"/"xn" hexadecimal of an integer, upper or lower case, at least n digits; a negative integer is written as
//   its two's complement of its own width ("x" of -1 as int32 is "ffffffff").
// Any other text is a custom pattern (see FormatCustomNumber): "#0", "00", "##0", "#00", "##.##", "##0.0##", ...
//
// Rounding: a float or double is first taken as its exact binary value rounded to 7 (float) or 15 (double)
// significant decimal digits, then rounded where the format asks, both times half away from zero. So 2.5 "F0" is
// "3", -2.5 is "-3", 0.125 "F2" is "0.13" and 1.005 "F2" is "1.01" (its binary value is just below 1.005, but 15
// digits read 1.005), while digits beyond those 7 or 15 are written as zeros (123456789.0f "F0" is "123456800").
// A result that rounds to zero is written without a sign.
//
// Throws std::invalid_argument("Format specifier was invalid.") for a standard format letter that is not listed
// above, and for "X" of a float or double.
std::string FormatNumber(double value, std::string_view format = {});
std::string FormatNumber(float value, std::string_view format = {});
std::string FormatNumber(int32_t value, std::string_view format = {});
std::string FormatNumber(int64_t value, std::string_view format = {});

}  // namespace engine::text
