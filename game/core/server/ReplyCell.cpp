/*
 * Turns the escaped form of a reply cell back into its text in one pass from left to right.
 */
#include "game/core/server/ReplyCell.h"

std::string ReplyCell::Decode(std::string_view cell) {
    if (cell.find('\\') == std::string_view::npos) return std::string(cell);
    std::string text;
    text.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\' || i + 1 == cell.size()) {
            text += cell[i];
            continue;
        }
        switch (cell[i + 1]) {
            case '\\':
                text += '\\';
                break;
            case 't':
                text += '\t';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            default:
                // Only the backslash is taken here; skipping the extra step below leaves the next
                // character to be read on its own.
                text += cell[i];
                continue;
        }
        ++i;
    }
    return text;
}
