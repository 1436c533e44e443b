/*
 * Places a label's lines on the screen and blends their glyphs into the pixel buffer. Layout works
 * in the label's own units and converts each line's starting pen position to pixels; Draw then
 * walks that line's code points, picks style and colour for each, and passes the glyph bitmap to
 * DrawGlyph, which cuts it to the clip.
 */
#include "engine/ui/TextDrawer.h"

#include "engine/core/Node.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/PixelBuffer.h"
#include "engine/text/Font.h"
#include "engine/text/TextMetrics.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine::ui {

namespace {

// The pixels a text may touch: [x0, x1) × [y0, y1).
struct Limit {
    int x0, y0, x1, y1;
};

// Bitmap rows run downwards while screen rows count upwards, hence top - row. Columns are cut to
// the limit first: a glyph 8 wide with its left at 7 and a limit starting at 10 fills pixels 10 to
// 14, reading coverage from column 3.
void DrawGlyph(PixelBuffer& screen, const text::GlyphBitmap& glyph, int penX, int baseline, Color32 color, int alpha,
               const Limit& limit) {
    const int left = penX + glyph.left;
    const int top = baseline + glyph.top - 1;  // the glyph's first row, counted up from the bottom of the screen
    const int x0 = std::max(limit.x0, left), x1 = std::min(limit.x1, left + glyph.width);
    for (int row = 0; row < glyph.height; ++row) {
        const int y = top - row;
        // Skipping empty spans here means no pixel address is asked for outside the limit.
        if (y < limit.y0 || y >= limit.y1 || x1 <= x0) continue;
        const uint8_t* coverage = glyph.coverage.data() + static_cast<size_t>(row) * glyph.width;
        uint8_t* p = PixelBlend::At(screen, x0, y);
        for (int x = x0; x < x1; ++x, p += 4) {
            const int c = coverage[x - left];
            if (c != 0) PixelBlend::Over(p, color, c * alpha / 255);
        }
    }
}

}  // namespace

std::vector<TextDrawer::Line> TextDrawer::Layout(const Text& label) {
    const RectTransform& rect = label.GetRectTransform();
    const Rect local = rect.GetRect();
    // Corner 0 serves as the bottom left and corner 3 as the bottom right: 100 units spanning 250
    // pixels give a scale of 2.5.
    const auto corners = rect.GetWorldCorners();
    // Texts are laid out in the widget's own units and drawn scaled by the canvas; rotation is not followed.
    const float scale =
        local.width > 0.0f ? (corners[3].x - corners[0].x) / local.width : label.GetNode()->LossyScale().x;
    const float size = static_cast<float>(label.FontSize());
    if (size <= 0.0f || scale <= 0.0f) return {};

    const bool wraps = label.HorizontalOverflow() == Text::HorizontalWrapMode::Wrap && local.width > 0.0f;
    // With no real limit on width, lines end only at the text's own breaks.
    const float wrapWidth = wraps ? local.width : std::numeric_limits<float>::max();
    const std::string& visible = label.VisibleText();
    const auto spans = text::TextMetrics::Lines(visible, size, wrapWidth, label.VisibleStyles());

    const text::Font& font = text::Font::Default();
    float blockHeight = 0;
    for (const auto& span : spans)
        blockHeight += text::TextMetrics::LineHeight(span.size);
    const int column = static_cast<int>(label.Alignment()) % 3;
    const int row = static_cast<int>(label.Alignment()) / 3;
    // Heights count upwards, so the block's top is its highest edge. A block 40 high in a
    // rectangle from -50 to 50 has its top at 50, 20 or -10 for the upper, middle and lower rows.
    const float blockTop = row == 0   ? local.YMax()
                           : row == 1 ? local.Center().y + blockHeight * 0.5f
                                      : local.YMin() + blockHeight;

    // Byte offsets of the code points, to cut each line's characters out of the visible text.
    std::vector<size_t> offsets;
    for (size_t pos = 0; pos < visible.size();) {
        offsets.push_back(pos);
        text::DecodeUtf8(visible, pos);
    }
    // The closing entry lets a line end after the last code point. For "aéb" the offsets are 0, 1,
    // 3, 4, so code points 1 to 3 (end excluded) are bytes 1 to 4.
    offsets.push_back(visible.size());

    std::vector<Line> lines;
    lines.reserve(spans.size());
    float lineTop = blockTop;
    for (const auto& span : spans) {
        const float lineHeight = text::TextMetrics::LineHeight(span.size);
        const float inkHeight = (font.Ascender() + font.Descender()) * span.size;
        const float baseline = lineTop - (lineHeight - inkHeight) * 0.5f - font.Ascender() * span.size;
        lineTop -= lineHeight;
        const float x = column == 0   ? local.XMin()
                        : column == 1 ? local.Center().x - span.width * 0.5f
                                      : local.XMax() - span.width;
        const Vector2 pen(corners[0].x + (x - local.XMin()) * scale, corners[0].y + (baseline - local.YMin()) * scale);
        std::string chars = visible.substr(offsets[span.first], offsets[span.last] - offsets[span.first]);
        lines.push_back({std::move(chars), pen, span.width * scale, size * scale, span.first, span.last});
    }
    return lines;
}

void TextDrawer::Draw(PixelBuffer& screen, const Text& label, const Color& color, const GraphicOrder::Clip& clip,
                      float groupAlpha) {
    auto toAlpha = [](float a) { return static_cast<int>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)); };
    const int alpha = toAlpha(color.a);
    const auto& styles = label.VisibleStyles();
    const auto& colors = label.VisibleColors();
    // A transparent label may still hold markup colours with their own alpha, so it is skipped
    // only without them.
    if ((alpha == 0 && colors.empty()) || label.VisibleText().empty()) return;
    if (!text::Font::Default().Loaded()) return;
    const Color32 own = Color32::From(color);
    Limit limit{};
    clip.Pixels(screen.Width(), screen.Height(), limit.x0, limit.y0, limit.x1, limit.y1);
    const float size = static_cast<float>(label.FontSize());
    for (const Line& line : Layout(label)) {
        // Recovers the canvas scale. The size is above zero here, as Layout gives no lines
        // otherwise.
        const float scale = line.pixelSize / size;
        const int baseline = static_cast<int>(std::lround(line.pen.y));
        float pen = line.pen.x;
        std::string_view chars = line.text;
        // Styles and colours are indexed by code point over the whole visible text, so counting
        // starts at the line's first one, not at 0.
        size_t index = line.first;
        for (size_t pos = 0; pos < chars.size(); ++index) {
            const char32_t cp = text::DecodeUtf8(chars, pos);
            text::TextMetrics::CharStyle style = index < styles.size() ? styles[index] : text::TextMetrics::CharStyle{};
            if (style.size <= 0.0f) style.size = size;
            Color32 c = own;
            int a = alpha;
            if (index < colors.size() && colors[index]) {
                c = Color32::From(*colors[index]);
                // The group's alpha is multiplied in for markup colours only; the passed colour is
                // used at its own alpha.
                a = toAlpha(colors[index]->a * groupAlpha);
            }
            const text::Font::Face face = text::Font::ForStyle(style.bold, style.italic);
            const text::GlyphBitmap* glyph = face.font->Glyph(cp, style.size * scale, face.embolden, face.slant);
            if (a > 0 && glyph && !glyph->coverage.empty())
                DrawGlyph(screen, *glyph, static_cast<int>(std::lround(pen)), baseline, c, a, limit);
            // The pen moves on even when nothing was drawn, as for a space. It stays fractional
            // and is rounded only for drawing, so errors don't add up: advances of 7.4 put glyphs
            // at 0, 7 and 15.
            pen += text::TextMetrics::Advance(cp, style) * scale;
        }
    }
}

}  // namespace engine::ui
