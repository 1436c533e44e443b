#pragma once

#include "engine/core/Math.h"
#include "engine/text/TextMetrics.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

// A text's markup read into what is shown and how. Tags: <b> and <i> (bold, italic), <size=N> (N > 0, in the
// text's units), <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB> or <color=name> (the usual colour names), each
// closed by </name>, nested; <material=N> takes no room and changes nothing; <quad ...> stands alone, takes no room
// and draws nothing. A tag that is not well-formed, and a closing tag that does not close the innermost open one, is
// shown as text; a tag left open runs to the end.
struct RichText {
    std::string visible;
    // One entry per code point of `visible`, or none at all when the text has no tag; a size of 0 is the text's own.
    std::vector<text::TextMetrics::CharStyle> styles;
    // As many as `styles`; none is the text's own colour.
    std::vector<std::optional<Color>> colors;

    static RichText Parse(std::string_view text);
    // A colour value as a colour tag takes it.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine::ui
