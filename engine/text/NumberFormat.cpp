/*
 * Formats floating-point numbers and integers by one-letter standard formats and passes other
 * patterns to FormatCustomNumber. Each overload tags its value with its source type, and Format
 * chooses the branch. Apart from hexadecimal, finite values become a DecimalNumber, limited first
 * to the digits kept for the type and then rounded to what the format asks. Round-trip text is
 * built from the general form and checked by reading it back.
 */
#include "engine/text/NumberFormat.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "engine/text/CustomNumberFormat.h"
#include "engine/text/DecimalNumber.h"

namespace engine::text {
namespace {

enum class Source { Float, Double, Int32, Int64 };

// A value with the type it came as: the type decides how many significant digits it is written with.
struct Value {
    // Tells which of the two fields below holds the value; the other stays 0.
    Source source;
    double real = 0;
    int64_t integer = 0;

    bool IsInteger() const { return source == Source::Int32 || source == Source::Int64; }
};

struct StandardFormat {
    char letter;
    int32_t precision;  // -1 when the format gives none
};

constexpr int32_t FloatDigits = 7;
constexpr int32_t FloatRoundTripDigits = 9;
constexpr int32_t DoubleDigits = 15;
constexpr int32_t DoubleRoundTripDigits = 17;
constexpr int32_t DefaultDecimals = 2;

[[noreturn]] void InvalidSpecifier() {
    throw std::invalid_argument("Format specifier was invalid.");
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An empty result means the text is a custom pattern. "F2" gives F with 2, "F" gives F with -1,
// and "F123" is too long to count as standard.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
    if (format.empty()) return StandardFormat{'G', -1};
    if (format.size() > 3 || !IsLetter(format[0])) return std::nullopt;
    int32_t precision = format.size() > 1 ? 0 : -1;
    for (size_t i = 1; i < format.size(); ++i) {
        if (!IsDigit(format[i])) return std::nullopt;
        precision = precision * 10 + (format[i] - '0');
    }
    return StandardFormat{format[0], precision};
}

// The significant digits a type keeps in its default text.
int32_t TypeDigits(Source source) {
    switch (source) {
        case Source::Float:
            return FloatDigits;
        case Source::Double:
            return DoubleDigits;
        case Source::Int32:
            // The largest 32-bit integer has 10 digits and the largest 64-bit one 19, so default
            // integer text never needs an exponent.
            return 10;
        case Source::Int64:
            return 19;
    }
    return DoubleDigits;
}

DecimalNumber ToDecimal(const Value& v, int32_t significantDigits) {
    // Integers convert exactly, so the digit count applies only to floating-point values.
    if (v.IsInteger()) return DecimalNumber::FromInteger(v.integer);
    return DecimalNumber::FromDouble(v.real, significantDigits);
}

void AppendExponent(std::string& out, int32_t exponent, char letter) {
    out.push_back(letter);
    out.push_back(exponent < 0 ? '-' : '+');
    const int32_t magnitude = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits: 5 is written as +05, 100 as +100.
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
}

// The default text of a number already rounded to `precision` digits.
std::string General(const DecimalNumber& n, int32_t precision, char exponentLetter) {
    std::string out;
    if (n.negative) out.push_back('-');
    int32_t digPos = n.scale;
    // The scale is the number of digits before the point. 0.0001 has scale -3 and is written out,
    // while 0.00001 has scale -4 and becomes 1E-05.
    const bool scientific = digPos > precision || digPos < -3;
    if (scientific) digPos = 1;

    size_t cur = 0;
    const std::string& digits = n.digits;
    if (digPos > 0) {
        // Trailing zeros are not stored, so 1200 is "12" with scale 4 and gets its last two places
        // here.
        for (; digPos > 0; --digPos)
            out.push_back(cur < digits.size() ? digits[cur++] : '0');
    } else {
        out.push_back('0');
    }
    if (cur < digits.size() || digPos < 0) {
        out.push_back('.');
        for (; digPos < 0; ++digPos)
            out.push_back('0');
        out.append(digits, cur);
    }
    // The scale puts the point before the first digit, the mantissa after it, hence one less:
    // 12345678 at 7 digits has scale 8 and reads 1.234568E+07.
    if (scientific) AppendExponent(out, n.scale - 1, exponentLetter);
    return out;
}

std::string GeneralOf(const Value& v, int32_t precision, char exponentLetter) {
    int32_t conversionDigits = TypeDigits(v.source);
    // Asking for more than the usual digits converts with the longer count, so 0.1 as a double
    // under "G17" shows 0.10000000000000001.
    if (v.source == Source::Float && precision > FloatDigits) conversionDigits = FloatRoundTripDigits;
    if (v.source == Source::Double && precision > DoubleDigits) conversionDigits = DoubleRoundTripDigits;
    // A missing or zero precision means the default of the type.
    if (precision < 1) precision = TypeDigits(v.source);
    DecimalNumber n = ToDecimal(v, conversionDigits);
    n.RoundAt(precision);
    return General(n, precision, exponentLetter);
}

std::string RoundTrip(const Value& v) {
    if (v.IsInteger()) InvalidSpecifier();
    const bool single = v.source == Source::Float;
    const std::string shortText = GeneralOf(v, single ? FloatDigits : DoubleDigits, 'E');
    // The text must be read back in the value's own type, since a float's short text parsed as a
    // double would rarely equal the widened value. One third as a double fails at 15 digits and
    // falls through to 0.33333333333333331.
    const bool readsBack = single ? std::strtof(shortText.c_str(), nullptr) == static_cast<float>(v.real)
                                  : std::strtod(shortText.c_str(), nullptr) == v.real;
    if (readsBack) return shortText;
    return GeneralOf(v, single ? FloatRoundTripDigits : DoubleRoundTripDigits, 'E');
}

// "F", "N" and "P": a fixed count of decimals, optionally with group separators.
std::string Fixed(const Value& v, int32_t decimals, bool groups, bool percent) {
    DecimalNumber n = ToDecimal(v, TypeDigits(v.source));
    // Moving the point two places multiplies by 100 without arithmetic error. Zero is left alone
    // because it must keep scale 0.
    if (percent && !n.IsZero()) n.scale += 2;
    // For 1234.567 with 2 decimals this keeps 4 + 2 digits, giving 1234.57. A carry can raise the
    // scale, as when 9.999 becomes 10.00, so the code below reads the scale only after rounding.
    n.RoundAt(n.scale + decimals);

    std::string out;
    if (n.negative) out.push_back('-');
    const std::string& digits = n.digits;
    const auto digitAt = [&](int32_t index) {
        // Places outside the stored digits read as zero, on both sides: 0.05 has scale -1, so its
        // first decimal asks for index -1.
        return index >= 0 && static_cast<size_t>(index) < digits.size() ? digits[static_cast<size_t>(index)] : '0';
    };
    if (n.scale > 0) {
        for (int32_t i = 0; i < n.scale; ++i) {
            out.push_back(digitAt(i));
            // Counts the integer digits still to come, so 1234567 gets its commas after the 1 and
            // the 4.
            const int32_t left = n.scale - 1 - i;
            if (groups && left > 0 && left % 3 == 0) out.push_back(',');
        }
    } else {
        out.push_back('0');
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int32_t k = 0; k < decimals; ++k)
            out.push_back(digitAt(n.scale + k));
    }
    if (percent) out.push_back('%');
    return out;
}

std::string Hex(const Value& v, int32_t minDigits, bool upper) {
    if (!v.IsInteger()) InvalidSpecifier();
    // A 32-bit value is narrowed first, so -1 gives eight F digits and not sixteen.
    uint64_t bits = v.source == Source::Int32 ? static_cast<uint32_t>(static_cast<int32_t>(v.integer))
                                              : static_cast<uint64_t>(v.integer);
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string reversed;
    // Digits come out lowest first and are reversed at the end; running the loop at least once
    // writes zero as "0".
    do {
        reversed.push_back(alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    // Without a precision the minimum is -1 and nothing is padded; 255 under "X4" becomes 00FF.
    while (static_cast<int32_t>(reversed.size()) < minDigits)
        reversed.push_back('0');
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string Format(const Value& v, std::string_view format) {
    const std::optional<StandardFormat> standard = ParseStandard(format);
    // Tested before the check for infinities and NaN, so hexadecimal rejects every floating-point
    // value with an exception.
    if (standard && (standard->letter == 'X' || standard->letter == 'x')) {
        return Hex(v, standard->precision, standard->letter == 'X');
    }
    // These values must leave here, because FromDouble accepts only finite input.
    if (!v.IsInteger() && !std::isfinite(v.real)) {
        if (std::isnan(v.real)) return "NaN";
        return v.real < 0 ? "-Infinity" : "Infinity";
    }
    if (!standard) return FormatCustomNumber(ToDecimal(v, TypeDigits(v.source)), format);

    // "F" falls back to 2 decimals while "F0" really means none. The general format gets the raw
    // precision instead, as it has its own default.
    const int32_t decimals = standard->precision < 0 ? DefaultDecimals : standard->precision;
    switch (standard->letter) {
        case 'G':
        case 'g':
            return GeneralOf(v, standard->precision, standard->letter == 'G' ? 'E' : 'e');
        case 'R':
        case 'r':
            return RoundTrip(v);
        case 'F':
        case 'f':
            return Fixed(v, decimals, false, false);
        case 'N':
        case 'n':
            return Fixed(v, decimals, true, false);
        case 'P':
        case 'p':
            return Fixed(v, decimals, true, true);
        default:
            InvalidSpecifier();
    }
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
    return Format({Source::Double, value, 0}, format);
}

std::string FormatNumber(float value, std::string_view format) {
    // Widening a float to double is exact, so RoundTrip can cast it back without loss.
    return Format({Source::Float, value, 0}, format);
}

std::string FormatNumber(int32_t value, std::string_view format) {
    return Format({Source::Int32, 0, value}, format);
}

std::string FormatNumber(int64_t value, std::string_view format) {
    return Format({Source::Int64, 0, value}, format);
}

}  // namespace engine::text
