#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tbserver {

// A reply in the game's table format: a line of column names, then one line per row, cells joined by tabs. Every
// cell is escaped so that no stored text can end a cell or a line: a backslash becomes "\\", a tab "\t", a line
// feed "\n" and a carriage return "\r" (each a backslash and a letter). Cells without those four characters go
// out unchanged, so replies of plain values read as they always did. The game's reply split decodes them.
class ReplyTable {
public:
    explicit ReplyTable(std::vector<std::string> columns);

    ReplyTable& Row(const std::vector<std::string>& cells);
    const std::string& Text() const { return text_; }

    static std::string EscapeCell(std::string_view cell);

private:
    void AppendLine(const std::vector<std::string>& cells);

    std::string text_;
};

}  // namespace tbserver
