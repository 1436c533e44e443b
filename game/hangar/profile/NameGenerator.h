#pragma once

#include <string>

// Random player names: a first part, a second part and a number (two digits, or a year from 1919 to 2018), from
// the "FirstNames" and "SecondNames" resources and the engine's random generator, so that a seeded run proposes the
// same names.
class NameGenerator {
public:
    static constexpr const char* FirstNamesResource = "FirstNames";
    static constexpr const char* SecondNamesResource = "SecondNames";

    static std::string GetName();
};
