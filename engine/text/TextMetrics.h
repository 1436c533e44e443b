#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::text {

// How much room a text takes, measured with the interface's font (engine/text/Font) exactly as the canvas draws
// it: each character advances by the font's design advance scaled to the font size (no kerning, no hinting), so a
// width is linear in the font size. Control characters, combining marks, zero-width characters and variation
// selectors take no room; a tab takes four blanks. Without the font file the advances fall back to a fixed table
// (twentieths of the font size: 6 for blanks and thin characters, 16 for capitals and m w @ %, 20 for full-width
// characters, 11 for the rest).
// A line is 1.2 font sizes high; a text has one line more than it has line breaks ("\n"; "\r" takes no room), so
// an empty text is one empty line. Blanks at the end of a line take no room.
// Styled text gives each code point its own size and style (as rich text does): a character advances by its style's
// face at its size (a made-up bold face a 24th of the size more), and a line is 1.2 times the largest size on it,
// never less than the text's own size.
class TextMetrics {
public:
    static constexpr float LineHeightEms = 1.2f;

    // How one code point of a text is drawn; none given means the text's size, regular.
    struct CharStyle {
        float size = 0;
        bool bold = false, italic = false;
        bool operator==(const CharStyle&) const = default;
    };
    using Styles = std::span<const CharStyle>;
    // One laid-out line: code points [first, last) of the text (blanks at a wrap or the line's end excluded), its
    // width and the largest size on it.
    struct LineSpan {
        size_t first = 0, last = 0;
        float width = 0;
        float size = 0;
    };

    static float Advance(char32_t codePoint, float fontSize);
    static float Advance(char32_t codePoint, const CharStyle& style);
    // The lines of a styled text (unwrapped for an infinite width), as WrapLines cuts them.
    static std::vector<LineSpan> Lines(std::string_view text, float fontSize, float maxWidth, Styles styles = {});
    static float LineHeight(float fontSize);

    // Width of the widest line, without wrapping.
    static float Width(std::string_view text, float fontSize);

    // The lines of the text wrapped into maxWidth: at line breaks, after blanks and around full-width characters; a
    // word wider than maxWidth is cut between characters, and every line holds at least one character. Blanks where
    // a line was wrapped are dropped.
    static std::vector<std::string> WrapLines(std::string_view text, float fontSize, float maxWidth);

    // Width and height of the text without wrapping.
    static Vector2 PreferredSize(std::string_view text, float fontSize, Styles styles = {});
    // Width and height of the text wrapped into wrapWidth (the width is that of the widest wrapped line).
    static Vector2 PreferredSize(std::string_view text, float fontSize, float wrapWidth, Styles styles = {});
};

}  // namespace engine::text
