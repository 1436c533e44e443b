/*
 * Turns number and truth-value collections into separated text and back. The writers put the
 * separator after each value, so Split leaves an empty last piece on their output, which the
 * readers either skip or take as the end of the data.
 */
#include "game/core/tables/DataParser.h"

#include <charconv>
#include <stdexcept>

// The pieces are views into the text and must not outlive it. "1|2|" gives "1", "2" and an empty
// piece. An empty separator would match without moving forward, so the whole text then becomes one
// piece.
std::vector<std::string_view> DataParser::Split(std::string_view text) {
    std::vector<std::string_view> pieces;
    const std::string_view separator = innerSeparator;
    size_t start = 0;
    while (true) {
        const size_t at = separator.empty() ? std::string_view::npos : text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

int32_t DataParser::ReadInt(std::string_view piece) {
    int32_t value = 0;
    const char* begin = piece.data();
    const char* end = begin + piece.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("DataParser: " + std::string(piece) + " is beyond 32 bits");
    // from_chars stops at the first character it cannot use: "12a" yields 12 and is refused
    // because ptr is not at the end.
    if (ec != std::errc() || ptr != end || piece.empty())
        throw std::invalid_argument("DataParser: " + std::string(piece) + " is not a number");
    return value;
}

std::string DataParser::IntMassToString(const std::vector<int32_t>& mass) {
    return ListToString(mass);
}

std::vector<int32_t> DataParser::StringToIntMass(std::string_view text) {
    std::vector<int32_t> values;
    for (auto piece : Split(text))
        if (!piece.empty()) values.push_back(ReadInt(piece));
    return values;
}

std::string DataParser::BoolMassToString(const std::vector<bool>& mass) {
    std::string out;
    for (bool value : mass)
        out += (value ? "1" : "0") + innerSeparator;
    return out;
}

std::vector<bool> DataParser::StringToBoolMass(std::string_view text) {
    std::vector<bool> values;
    for (auto piece : Split(text))
        if (!piece.empty()) values.push_back(piece == "1");
    return values;
}

std::map<int32_t, int32_t> DataParser::StringToDictionary(std::string_view text) {
    std::map<int32_t, int32_t> dictionary;
    const auto pieces = Split(text);
    // "1|10|2|20|" reads as 1 to 10 and 2 to 20, then stops at the empty fifth piece. A repeated
    // key keeps its last value.
    for (size_t i = 0; i < pieces.size() && !pieces[i].empty(); i += 2) {
        if (i + 1 >= pieces.size())
            throw std::invalid_argument("DataParser: key " + std::string(pieces[i]) + " has no value");
        dictionary[ReadInt(pieces[i])] = ReadInt(pieces[i + 1]);
    }
    return dictionary;
}

std::vector<int32_t> DataParser::StringToList(std::string_view text) {
    std::vector<int32_t> values;
    for (auto piece : Split(text)) {
        // "4|5||6|" gives 4 and 5 here, while StringToIntMass goes on to 6.
        if (piece.empty()) break;
        values.push_back(ReadInt(piece));
    }
    return values;
}
