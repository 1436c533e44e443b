#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text form of the game-data tables (a tab-separated export of a published sheet): rows at line feeds, cells
// at TABs, the lower-cased first cell as the row's key, a "version" row, decimal commas read as points. A carriage
// return is not removed; it stays at the end of a row's last cell. Every failure throws std::runtime_error.
class DataTableText {
public:
    using Row = std::vector<std::string>;

    static std::vector<Row> Split(std::string_view text);
    // The lower-cased first cell; empty for a row without one.
    static std::string Key(const Row& row);
    // Cell n after the key (cell 0 is the key); throws when the row has no such cell.
    static const std::string& Cell(const Row& row, size_t n);

    // A number cell: every ',' read as '.', blanks around it allowed.
    static float Number(std::string_view cell);
    // A whole number read unchanged (no comma rule).
    static int32_t WholeNumber(std::string_view cell);
    // A version text read unchanged as a decimal number.
    static double VersionNumber(std::string_view text);
    // The cell of the first "version" row: present, not empty, not a lone carriage return, and not below
    // `currentVersion`. Otherwise throws "version from GD is not correct".
    static std::string CheckVersion(const std::vector<Row>& rows, std::string_view currentVersion);
    // A list of cells ends at the first one that is empty or starts with a control character.
    static bool EndsList(std::string_view cell);
};
