#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::text {

// How much room a text takes, for widgets that size themselves to their text. No font is loaded: every character
// advances by a fixed fraction of the font size, counted in twentieths of it so that sums are exact and the results
// are the same on every machine:
// - nothing (0): control characters, combining marks, zero-width characters and variation selectors;
// - narrow (6/20): the blank and the thin characters  ! ' ( ) , - . / : ; [ ] ` { | } f i j l r t I;
// - wide (16/20): upper-case letters of every script except I, and m w @ %;
// - full (20/20): CJK ideographs, kana, Hangul, full-width forms and emoji;
// - normal (11/20): everything else; a tab takes four blanks.
// A line is 1.2 font sizes high; a text has one line more than it has line breaks ("\n"; "\r" takes no room), so
// an empty text is one empty line. Blanks at the end of a line take no room.
class TextMetrics {
public:
    static constexpr int32_t UnitsPerEm = 20;
    static constexpr int32_t LineHeightUnits = 24;

    static float Advance(char32_t codePoint, float fontSize);
    static float LineHeight(float fontSize);

    // Width of the widest line, without wrapping.
    static float Width(std::string_view text, float fontSize);

    // The lines of the text wrapped into maxWidth: at line breaks, after blanks and around full-width characters; a
    // word wider than maxWidth is cut between characters, and every line holds at least one character. Blanks where
    // a line was wrapped are dropped.
    static std::vector<std::string> WrapLines(std::string_view text, float fontSize, float maxWidth);

    // Width and height of the text without wrapping.
    static Vector2 PreferredSize(std::string_view text, float fontSize);
    // Width and height of the text wrapped into wrapWidth (the width is that of the widest wrapped line).
    static Vector2 PreferredSize(std::string_view text, float fontSize, float wrapWidth);
};

}  // namespace engine::text
