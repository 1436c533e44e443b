#pragma once

#include <cstdint>
#include <string_view>

// Reading numbers out of server and store texts the way the platform's parsers do: blanks around the text are
// allowed, a sign may lead, a point is the decimal separator. Anything else throws std::invalid_argument, a value
// beyond the type std::out_of_range.
class NumberText {
public:
    static int32_t ParseInt32(std::string_view text);
    static int64_t ParseInt64(std::string_view text);
    // A finite decimal number, with an optional exponent ("0.333", "-2", "1e3").
    static double ParseDouble(std::string_view text);
    // The text without the blanks (space, tab, line feed, vertical tab, form feed, carriage return) around it.
    static std::string_view TrimBlanks(std::string_view text);
};
