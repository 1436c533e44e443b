#pragma once

#include <string>
#include <string_view>

// How a cell of a game-server reply is written, so that no text a player typed can end a cell or a line: the
// server writes a backslash as "\\", a tab as "\t", a line feed as "\n" and a carriage return as "\r" (each a
// backslash and a letter), and leaves every other byte as it is. A cell of plain values travels unchanged.
class ReplyCell {
public:
    // The cell's text. A backslash before any other character, or at the end, is kept as it stands.
    static std::string Decode(std::string_view cell);
};
