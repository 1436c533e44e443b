/*
 * Builds a reply as one growing string: the constructor writes the header line, and each added row
 * is escaped and appended to it.
 */
#include "server/wire/ReplyTable.h"

namespace tbserver {

ReplyTable::ReplyTable(std::vector<std::string> columns) {
    AppendLine(columns);
}

ReplyTable& ReplyTable::Row(const std::vector<std::string>& cells) {
    // The line feed goes before the row, so a table without rows is the header line alone.
    text_ += '\n';
    AppendLine(cells);
    return *this;
}

void ReplyTable::AppendLine(const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text_ += '\t';
        text_ += EscapeCell(cells[i]);
    }
}

std::string ReplyTable::EscapeCell(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (char c : cell) {
        switch (c) {
            // Without this case a stored backslash followed by "t" would read as an escaped tab.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace tbserver
