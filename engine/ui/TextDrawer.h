#pragma once

#include "engine/core/Math.h"
#include "engine/ui/GraphicOrder.h"

#include <string>
#include <vector>

namespace engine {
class PixelBuffer;
}

namespace engine::ui {

class Text;

// Lays a text label out in its rectangle and draws it with the interface's font. The lines are those the text's
// measurement gives (wrapped into the rectangle's width when it wraps); each line is 1.2 times its largest size
// high with its baseline where the font's ascender and descender, centred in the line, put it; the block of lines
// and each line are placed by the alignment. Lines beyond the rectangle are still drawn (vertical overflow). Rich
// text is drawn as measured: each character in its size, face and colour.
class TextDrawer {
public:
    // One laid-out line, in screen pixels: its characters (code points [first, last) of the visible text), the pen's
    // start on the baseline, the measured width and the text's own size in pixels per em.
    struct Line {
        std::string text;
        Vector2 pen;
        float width = 0;
        float pixelSize = 0;
        size_t first = 0, last = 0;
    };

    // `color` is the text's colour with the canvas groups' `groupAlpha` applied; a colour tag's colour takes that
    // alpha too. Only pixels inside the clip are touched.
    static void Draw(PixelBuffer& screen, const Text& text, const Color& color, const GraphicOrder::Clip& clip = {},
                     float groupAlpha = 1.0f);
    // The lines as Draw places them, without drawing.
    static std::vector<Line> Layout(const Text& text);
};

}  // namespace engine::ui
