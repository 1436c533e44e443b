#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class PixelBuffer;
}

namespace engine::ui {

class Text;

// Lays a text label out in its rectangle and draws it with the interface's font. The lines are those the text's
// measurement gives (wrapped into the rectangle's width when it wraps); each line is 1.2 font sizes high with its
// baseline where the font's ascender and descender, centred in the line, put it; the block of lines and each line
// are placed by the alignment. Lines beyond the rectangle are still drawn (vertical overflow), and rich-text tags
// are left out, not interpreted.
class TextDrawer {
public:
    // One laid-out line, in screen pixels: its characters, the pen's start on the baseline, the measured width and
    // the font's size in pixels per em.
    struct Line {
        std::string text;
        Vector2 pen;
        float width = 0;
        float pixelSize = 0;
    };

    static void Draw(PixelBuffer& screen, const Text& text, const Color& color);
    // The lines as Draw places them, without drawing.
    static std::vector<Line> Layout(const Text& text);
};

}  // namespace engine::ui
