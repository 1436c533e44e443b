/*
 * Reads the sheet text row by row: lines are split at line feeds and cells at tabs, and the first
 * cell decides whether the second goes to a chance list or to the coefficient table. Rows are
 * applied as they come, so a later row with the same key replaces an earlier one.
 */
#include "game/battle/match/BotDifficultySheet.h"

#include "engine/core/Log.h"
#include "game/battle/match/BotDifficulty.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Empty pieces are kept, so a text with n separators gives n + 1 parts and an empty text gives one
// empty part. The parts are views into the text and must not outlive it.
std::vector<std::string_view> BotDifficultySheet::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::optional<float> BotDifficultySheet::ParseNumber(std::string_view cell) {
    const size_t first = cell.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return std::nullopt;
    const size_t last = cell.find_last_not_of(" \t\r");
    std::string text(cell.substr(first, last - first + 1));
    // "1,5" reads as 1.5, while "1,234.5" turns into "1.234.5", where parsing stops at the second
    // point and the cell is refused.
    std::replace(text.begin(), text.end(), ',', '.');
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also accepts "inf" and "nan", hence the separate test for a finite value.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

BotDifficultySheet::Chances BotDifficultySheet::ParseList(std::string_view cell) {
    std::vector<float> items;
    for (std::string_view item : Split(cell, '|')) {
        const std::optional<float> value = ParseNumber(item);
        if (!value) continue;
        if (items.size() == MaxChances) {
            engine::Log::Warning("BotDifficulty: the sheet's chance list is cut at " + std::to_string(MaxChances));
            break;
        }
        items.push_back(std::clamp(*value, 0.0f, 1.0f));
    }
    if (items.empty()) return std::nullopt;
    return items;
}

bool BotDifficultySheet::Apply(std::string_view text, Coefs& table, Chances& firstBattle, Chances& nextBattle) {
    // The band is kept from before the first row, because the check at the end may have to put
    // both limits back.
    const float diffMin = table["DiffMin"];
    const float diffMax = table["DiffMax"];
    bool complete = true;
    for (std::string_view row : Split(text, '\n')) {
        // A sheet saved with CRLF line ends would otherwise lose every value of its last column.
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        const std::vector<std::string_view> cells = Split(row, '\t');
        if (cells.empty() || cells[0].empty()) continue;
        const std::string key(cells[0]);
        if (key == FirstBattleRow || key == SecondBattleRow) {
            if (cells.size() < 2) {
                engine::Log::Warning("BotDifficulty: the sheet's row \"" + key + "\" has no list; reading stops");
                complete = false;
                break;
            }
            (key == FirstBattleRow ? firstBattle : nextBattle) = ParseList(cells[1]);
            continue;
        }
        const auto& defaults = BotDifficulty::DefaultCoefs();
        const bool known = std::any_of(defaults.begin(), defaults.end(), [&](const auto& d) { return d.first == key; });
        const std::optional<float> value = cells.size() < 2 ? std::nullopt : ParseNumber(cells[1]);
        if (!known || !value) {
            engine::Log::Warning("BotDifficulty: the sheet's row \"" + key + "\" is skipped");
            continue;
        }
        table[key] = *value;
    }
    // Checked only after the rows, since the limits arrive separately: moving a band from 0..1 to
    // 2..3 passes through the empty 2..1.
    if (table["DiffMin"] > table["DiffMax"]) {
        engine::Log::Warning("BotDifficulty: the sheet's difficulty band is empty; the band in use stays");
        table["DiffMin"] = diffMin;
        table["DiffMax"] = diffMax;
    }
    return complete;
}
