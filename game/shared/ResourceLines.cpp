/*
 * Turns a text resource into rows of cells through DataTableText, and into whole lines by joining
 * those cells again.
 */
#include "game/shared/ResourceLines.h"

#include "engine/data/Resources.h"
#include "game/core/tables/DataTableText.h"

std::vector<std::vector<std::string>> ResourceLines::Rows(std::string_view resource) {
    const auto text = engine::Resources::Get().LoadText(resource);
    if (!text) return {};
    std::vector<std::vector<std::string>> rows = DataTableText::Split(*text);
    // The CR of a line end is left on the row's last cell, so the other cells need no look.
    for (auto& row : rows)
        if (!row.empty() && row.back().ends_with('\r')) row.back().pop_back();
    return rows;
}

std::vector<std::string> ResourceLines::Lines(std::string_view resource) {
    std::vector<std::string> lines;
    for (const auto& row : Rows(resource)) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
            line += (i == 0 ? "" : "\t") + row[i];
        lines.push_back(std::move(line));
    }
    return lines;
}
