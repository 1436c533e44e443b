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

void DrawGlyph(PixelBuffer& screen, const text::GlyphBitmap& glyph, int penX, int baseline, Color32 color, int alpha) {
    const int left = penX + glyph.left;
    const int top = baseline + glyph.top - 1;  // the glyph's first row, counted up from the bottom of the screen
    const int x0 = std::max(0, left), x1 = std::min(screen.Width(), left + glyph.width);
    for (int row = 0; row < glyph.height; ++row) {
        const int y = top - row;
        if (y < 0 || y >= screen.Height() || x1 <= x0) continue;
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
    const auto corners = rect.GetWorldCorners();
    // Texts are laid out in the widget's own units and drawn scaled by the canvas; rotation is not followed.
    const float scale =
        local.width > 0.0f ? (corners[3].x - corners[0].x) / local.width : label.GetNode()->LossyScale().x;
    const float size = static_cast<float>(label.FontSize());
    if (size <= 0.0f || scale <= 0.0f) return {};

    const bool wraps = label.HorizontalOverflow() == Text::HorizontalWrapMode::Wrap && local.width > 0.0f;
    const float wrapWidth = wraps ? local.width : std::numeric_limits<float>::max();
    std::vector<std::string> texts = text::TextMetrics::WrapLines(label.VisibleText(), size, wrapWidth);

    const text::Font& font = text::Font::Default();
    const float lineHeight = text::TextMetrics::LineHeight(size);
    const float blockHeight = lineHeight * static_cast<float>(texts.size());
    const int column = static_cast<int>(label.Alignment()) % 3;
    const int row = static_cast<int>(label.Alignment()) / 3;
    const float blockTop = row == 0   ? local.YMax()
                           : row == 1 ? local.Center().y + blockHeight * 0.5f
                                      : local.YMin() + blockHeight;
    const float inkHeight = (font.Ascender() + font.Descender()) * size;
    const float firstBaseline = blockTop - (lineHeight - inkHeight) * 0.5f - font.Ascender() * size;

    std::vector<Line> lines;
    lines.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        const float width = text::TextMetrics::Width(texts[i], size);
        const float x = column == 0   ? local.XMin()
                        : column == 1 ? local.Center().x - width * 0.5f
                                      : local.XMax() - width;
        const float baseline = firstBaseline - lineHeight * static_cast<float>(i);
        const Vector2 pen(corners[0].x + (x - local.XMin()) * scale, corners[0].y + (baseline - local.YMin()) * scale);
        lines.push_back({std::move(texts[i]), pen, width * scale, size * scale});
    }
    return lines;
}

void TextDrawer::Draw(PixelBuffer& screen, const Text& label, const Color& color) {
    const int alpha = static_cast<int>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255.0f));
    if (alpha == 0 || label.VisibleText().empty()) return;
    text::Font& font = text::Font::Default();
    if (!font.Loaded()) return;
    const Color32 c = Color32::From(color);
    for (const Line& line : Layout(label)) {
        const float scale = line.pixelSize / static_cast<float>(label.FontSize());
        const int baseline = static_cast<int>(std::lround(line.pen.y));
        float pen = line.pen.x;
        std::string_view chars = line.text;
        for (size_t pos = 0; pos < chars.size();) {
            const char32_t cp = text::DecodeUtf8(chars, pos);
            if (const text::GlyphBitmap* glyph = font.Glyph(cp, line.pixelSize); glyph && !glyph->coverage.empty())
                DrawGlyph(screen, *glyph, static_cast<int>(std::lround(pen)), baseline, c, alpha);
            pen += text::TextMetrics::Advance(cp, static_cast<float>(label.FontSize())) * scale;
        }
    }
}

}  // namespace engine::ui
