/*
 * Turns a reply's text into a table: the body is cut at line feeds, each line at tabs, and only
 * after that is each cell decoded. RequestHandle runs this on the reply and fills the command's
 * columns and data.
 */
#include "game/core/server/SQLCommandGetValues.h"

#include "engine/io/HttpRequest.h"
#include "game/core/server/ReplyCell.h"

#include <string_view>

namespace {

std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        // The rest after the last separator is kept even when empty, so there is always at least
        // one piece and Split may take the front line of an empty body.
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The cells of one line, each decoded after the split, so that an escaped tab or line feed stays inside its cell.
std::vector<std::string> Cells(std::string_view line) {
    std::vector<std::string> cells = SplitAt(line, '\t');
    for (std::string& cell : cells)
        cell = ReplyCell::Decode(cell);
    return cells;
}

}  // namespace

void SQLCommandGetValues::Split(const std::string& body, Columns& columns, Rows& rows) {
    const std::vector<std::string> lines = SplitAt(body, '\n');
    columns = Cells(lines.front());
    // A lone header line leaves rows unset, while "id\n" splits into two pieces and gives rows
    // that are set but empty.
    if (lines.size() < 2) return;
    rows.emplace();
    for (size_t i = 1; i < lines.size(); ++i)
        if (!lines[i].empty()) rows->push_back(Cells(lines[i]));
}

void SQLCommandGetValues::RequestHandle(const engine::io::HttpResult& request) {
    Split(request.text, columns, data);
}
