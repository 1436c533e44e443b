/*
 * Turns text into numbers with std::from_chars, which ignores the locale, and puts its own rules
 * around it: outer blanks and one leading plus are removed first, and the whole remainder must be
 * consumed. Both integer widths share one template; the floating-point reader filters the
 * characters beforehand. Error messages quote the untrimmed input.
 */
#include "game/core/common/NumberText.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

template <class T>
T ParseInteger(std::string_view text) {
    std::string_view s = NumberText::TrimBlanks(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // from_chars takes a minus but no plus; a second sign must not slip through.
    if (s.empty() || s.front() == '+') throw std::invalid_argument("\"" + std::string(text) + "\" is not a number");
    T value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Checked before the general failure, so 2147483648 read as int32_t reports its size rather
    // than bad syntax.
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("\"" + std::string(text) + "\" is too large or too small");
    // from_chars stops at the first character it cannot use, so 12a yields 12 with a remainder and
    // is refused.
    if (ec != std::errc() || end != s.data() + s.size())
        throw std::invalid_argument("\"" + std::string(text) + "\" is not a number");
    return value;
}

}  // namespace

std::string_view NumberText::TrimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

int32_t NumberText::ParseInt32(std::string_view text) {
    return ParseInteger<int32_t>(text);
}

int64_t NumberText::ParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

double NumberText::ParseDouble(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Only digits, one sign, a point and an exponent: from_chars alone would also read "inf" and "nan".
    const bool plain = !s.empty() && s.find_first_not_of("0123456789.eE+-") == std::string_view::npos &&
                       s.find_first_of("0123456789") != std::string_view::npos;
    double value = 0;
    if (plain) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // The filter lets 1e and 1-2 pass; parsing stops after the 1, so the end test refuses
        // them.
        if (ec == std::errc() && end == s.data() + s.size() && std::isfinite(value)) return value;
        if (ec == std::errc::result_out_of_range) throw std::out_of_range("\"" + std::string(text) + "\" is too large");
    }
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a number");
}
