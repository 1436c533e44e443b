/*
 * Cuts tab-separated text into rows of cells and reads single cells strictly as numbers. A caller
 * splits the text first, then has CheckVersion accept or refuse the rows, then picks cells by row
 * key and position. The number readers share ReadAll, which refuses a cell unless all of it
 * converts.
 */
#include "game/core/tables/DataTableText.h"
#include "game/core/common/NumberText.h"

#include "engine/text/CaseMapping.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

template <class T>
T ReadAll(std::string_view cell, const char* what) {
    std::string_view s = NumberText::TrimBlanks(cell);
    // from_chars takes a minus sign but no plus sign, so a leading plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw std::runtime_error("\"" + std::string(cell) + "\" is not " + what);
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also accepts "inf" and "nan", which must not get into a table as numbers.
        if (!std::isfinite(value)) throw std::runtime_error("\"" + std::string(cell) + "\" is not " + what);
    }
    return value;
}

}  // namespace

std::vector<DataTableText::Row> DataTableText::Split(std::string_view text) {
    std::vector<Row> rows;
    size_t begin = 0;
    // The comparison includes the end of the text, so an empty text still gives one row with one
    // empty cell, and a text ending in a line feed gives such a row last.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        Row row;
        size_t cellBegin = 0;
        while (true) {
            const size_t tab = line.find('\t', cellBegin);
            row.emplace_back(
                line.substr(cellBegin, tab == std::string_view::npos ? std::string_view::npos : tab - cellBegin));
            if (tab == std::string_view::npos) break;
            cellBegin = tab + 1;
        }
        rows.push_back(std::move(row));
        begin = end + 1;
    }
    return rows;
}

std::string DataTableText::Key(const Row& row) {
    return row.empty() ? std::string() : engine::text::ToLower(row.front());
}

const std::string& DataTableText::Cell(const Row& row, size_t n) {
    if (n >= row.size()) throw std::runtime_error("a row lacks cell " + std::to_string(n));
    return row[n];
}

float DataTableText::Number(std::string_view cell) {
    std::string s(cell);
    // "2,5" reads as 2.5, but "1.234,5" becomes "1.234.5" and throws, because conversion ends at
    // the second point.
    std::replace(s.begin(), s.end(), ',', '.');
    return ReadAll<float>(s, "a number");
}

int32_t DataTableText::WholeNumber(std::string_view cell) {
    return ReadAll<int32_t>(cell, "a whole number");
}

double DataTableText::VersionNumber(std::string_view text) {
    return ReadAll<double>(text, "a version number");
}

std::string DataTableText::CheckVersion(const std::vector<Row>& rows, std::string_view currentVersion) {
    for (const Row& row : rows) {
        if (Key(row) != "version") continue;
        // Split keeps carriage returns, so an empty last cell can arrive as a lone "\r".
        const bool present = row.size() > 1 && !row[1].empty() && row[1] != "\r";
        try {
            // An equal version passes. The comparison is between decimal numbers, so "1.10" counts
            // as 1.1 and ranks below "1.9". An unreadable current version also ends in refusal.
            if (present && VersionNumber(row[1]) >= VersionNumber(currentVersion)) return row[1];
        } catch (const std::runtime_error&) {
            // An unreadable version counts as a wrong one.
        }
        // The first version row decides; a later one is not tried.
        break;
    }
    throw std::runtime_error("version from GD is not correct");
}

bool DataTableText::EndsList(std::string_view cell) {
    if (cell.empty()) return true;
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for being below
    // 0x20, so text starting with a non-ASCII letter would end the list.
    const auto c = static_cast<unsigned char>(cell.front());
    if (c < 0x20 || c == 0x7F) return true;
    // The C1 controls U+0080..U+009F, written as 0xC2 0x80..0x9F.
    return c == 0xC2 && cell.size() > 1 && static_cast<unsigned char>(cell[1]) <= 0x9F;
}
