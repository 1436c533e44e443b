#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Player names as the game keeps and shows them. A name is counted in characters (code points), and a cut never
// splits one: the rest of the text stays well-formed UTF-8 whatever the input was.
class PlayerNameText {
public:
    // The longest name the game stores, uploads or shows.
    static constexpr size_t MaxLength = 24;

    // A typed name as it may be stored and uploaded: malformed UTF-8 replaced, control and format characters
    // (line breaks, tabs, zero-width and direction marks) removed, blanks trimmed at both ends, then cut to
    // MaxLength characters (and trimmed again, so a cut never leaves a blank at the end).
    static std::string Clean(std::string_view text);
    // The first `maxLength` characters of the text, malformed UTF-8 replaced.
    static std::string Cap(std::string_view text, size_t maxLength = MaxLength);
    static size_t Length(std::string_view text);
};
