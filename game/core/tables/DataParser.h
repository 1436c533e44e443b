#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Integer and truth-value arrays, integer lists and integer maps as "|"-separated text and back. Every written
// value is followed by the separator; a piece that should be a number and is not fails the reading with
// std::invalid_argument (std::out_of_range beyond 32 bits).
class DataParser {
public:
    static inline std::string innerSeparator = "|";
    // Kept with the format; no operation uses it.
    static inline std::string outSeparator = ";";

    static std::string IntMassToString(const std::vector<int32_t>& mass);
    // Empty pieces are skipped.
    static std::vector<int32_t> StringToIntMass(std::string_view text);
    static std::string BoolMassToString(const std::vector<bool>& mass);
    // Empty pieces are skipped; "1" is true, any other piece false.
    static std::vector<bool> StringToBoolMass(std::string_view text);

    template <class T1, class T2>
    static std::string DictionaryToString(const std::map<T1, T2>& dictionary) {
        std::ostringstream out;
        for (const auto& [key, value] : dictionary)
            out << key << innerSeparator << value << innerSeparator;
        return out.str();
    }
    // Pieces two at a time as key and value, up to the first empty key piece.
    static std::map<int32_t, int32_t> StringToDictionary(std::string_view text);

    template <class T>
    static std::string ListToString(const std::vector<T>& list) {
        std::ostringstream out;
        for (const auto& item : list)
            out << item << innerSeparator;
        return out.str();
    }
    // Up to the first empty piece.
    static std::vector<int32_t> StringToList(std::string_view text);

private:
    static std::vector<std::string_view> Split(std::string_view text);
    static int32_t ReadInt(std::string_view piece);
};
