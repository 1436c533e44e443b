#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the bot-tuning sheet (tab-separated rows: a coefficient key and its number, or a chance row with a
// '|'-separated number list) into the difficulty model's table and chance lists. The sheet comes from outside the
// build, so only the known keys and finite numbers are taken; everything else is skipped and logged.
class BotDifficultySheet {
public:
    using Coefs = std::map<std::string, float>;
    using Chances = std::optional<std::vector<float>>;

    static constexpr const char* FirstBattleRow = "FirstBattle%";
    static constexpr const char* SecondBattleRow = "SecondBattle%";
    // More battles than anyone plays before the later table takes over.
    static constexpr std::size_t MaxChances = 32;

    // Applies the rows in order. False when a chance row without a number list cut the reading short: then the
    // rows read so far stand but the table is not to be stored.
    static bool Apply(std::string_view text, Coefs& table, Chances& firstBattle, Chances& nextBattle);
    // A number with ',' read as the decimal point; none when the whole cell is no finite number.
    static std::optional<float> ParseNumber(std::string_view cell);
    // The numbers of a '|'-separated list, clamped to [0, 1]; none when no item is a number.
    static Chances ParseList(std::string_view cell);

private:
    static std::vector<std::string_view> Split(std::string_view text, char separator);
};
