#include "engine/ui/CanvasPainter.h"

#include "engine/core/Node.h"
#include "engine/render/BlurMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SpritePixels.h"
#include "engine/render/TexturePixels.h"
#include "engine/ui/BackdropBlurCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextDrawer.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// A widget's rectangle on the screen: lower-left corner plus u times the bottom edge plus v times the left edge.
struct Quad {
    Vector2 origin, across, up;
};

Quad ScreenQuad(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    const Vector2 origin(corners[0].x, corners[0].y);
    return {origin, Vector2(corners[3].x, corners[3].y) - origin, Vector2(corners[1].x, corners[1].y) - origin};
}

struct PixelBounds {
    int x0, y0, x1, y1;  // [x0, x1) × [y0, y1)
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBounds Bounds(const Quad& q, const PixelBuffer& screen, const GraphicOrder::Clip& clip) {
    const Vector2 points[] = {q.origin, q.origin + q.across, q.origin + q.up, q.origin + q.across + q.up};
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vector2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Pixels whose centres lie inside.
    PixelBounds limit{};
    clip.Pixels(screen.Width(), screen.Height(), limit.x0, limit.y0, limit.x1, limit.y1);
    auto first = [](float v) { return static_cast<int>(std::clamp(std::ceil(v - 0.5f), -1e9f, 1e9f)); };
    return {std::max(limit.x0, first(minX)), std::max(limit.y0, first(minY)), std::min(limit.x1, first(maxX)),
            std::min(limit.y1, first(maxY))};
}

int ToAlpha(float a) {
    return static_cast<int>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

// Fills the quad with the colour, or with the texture tinted by it; pixels are taken where their centres fall.
// A picture is cut at `fill` of its width (a bar or a reload shadow shows that share of it, not the whole squeezed).
void FillQuad(PixelBuffer& screen, const Quad& q, const Color& tint, const PixelBuffer* texture, FilterMode filter,
              const GraphicOrder::Clip& clip, float fill = 1.0f) {
    const float det = q.across.x * q.up.y - q.across.y * q.up.x;
    if (std::abs(det) < 1e-6f) return;
    const PixelBounds b = Bounds(q, screen, clip);
    if (b.Empty()) return;
    const Color32 solid = Color32::From(tint);
    const int solidAlpha = ToAlpha(tint.a);
    if (!texture && solidAlpha == 0) return;
    if (!texture && q.across.y == 0.0f && q.up.x == 0.0f) {
        // An upright plain rectangle, by far the most common widget: its pixel bounds are exactly its pixels.
        for (int y = b.y0; y < b.y1; ++y)
            PixelBlend::OverRow(PixelBlend::At(screen, b.x0, y), b.x1 - b.x0, solid, solidAlpha);
        return;
    }
    // (u, v) of a pixel centre are linear in x and y: step them along the row.
    const float duDx = q.up.y / det, dvDx = -q.across.y / det;
    const float duDy = -q.up.x / det, dvDy = q.across.x / det;
    for (int y = b.y0; y < b.y1; ++y) {
        const float dx = b.x0 + 0.5f - q.origin.x, dy = y + 0.5f - q.origin.y;
        float u = dx * duDx + dy * duDy;
        float v = dx * dvDx + dy * dvDy;
        uint8_t* p = PixelBlend::At(screen, b.x0, y);
        for (int x = b.x0; x < b.x1; ++x, p += 4, u += duDx, v += dvDx) {
            if (u < 0.0f || u >= fill || v < 0.0f || v >= 1.0f) continue;
            if (!texture) {
                PixelBlend::Over(p, solid, solidAlpha);
                continue;
            }
            const Color32 t = texture->Sample(u, v, filter);
            const Color32 c{static_cast<uint8_t>(t.r * solid.r / 255), static_cast<uint8_t>(t.g * solid.g / 255),
                            static_cast<uint8_t>(t.b * solid.b / 255), 255};
            PixelBlend::Over(p, c, t.a * solidAlpha / 255);
        }
    }
}

// A backdrop material blurs what was drawn before under the widget's rectangle, spread in screen pixels.
void BlurUnder(PixelBuffer& screen, const Graphic& graphic, const Quad& q, const GraphicOrder::Clip& clip) {
    const auto& material = graphic.GetMaterial();
    if (!material || !BlurMaterial::Blurs(*material)) return;
    const float sigma = BlurMaterial::Spread(*material);
    const PixelBounds b = Bounds(q, screen, clip);
    if (!b.Empty()) BackdropBlurCache::Get().Blur(graphic, screen, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, sigma);
}

// The focused field's selection goes under its text, the caret over it; the caret does not blink, so a picture of
// the screen always shows it.
void PaintEditing(PixelBuffer& screen, const InputField& field, const Color& tint, bool caret,
                  const GraphicOrder::Clip& clip) {
    const InputField::CaretLine carets = field.Carets();
    if (carets.xs.empty()) return;
    const int from = std::min(field.SelectionAnchor(), field.CaretPosition());
    const int to = std::max(field.SelectionAnchor(), field.CaretPosition());
    const auto last = static_cast<int>(carets.xs.size()) - 1;
    const float x0 = carets.xs[static_cast<size_t>(std::clamp(from, 0, last))];
    const float x1 = carets.xs[static_cast<size_t>(std::clamp(to, 0, last))];
    const Vector2 up(0.0f, carets.height);
    if (!caret && from != to) {
        const Color selection{0.66f, 0.81f, 1.0f, 0.75f * tint.a};
        FillQuad(screen, {{x0, carets.footY}, {x1 - x0, 0.0f}, up}, selection, nullptr, FilterMode::Point, clip);
    }
    if (caret && from == to) {
        const float width = std::max(1.0f, std::round(carets.height / 24.0f));
        FillQuad(screen, {{std::round(x0), carets.footY}, {width, 0.0f}, up}, tint, nullptr, FilterMode::Point, clip);
    }
}

void PaintGraphic(PixelBuffer& screen, const GraphicOrder::Entry& entry, const InputField* focused) {
    Graphic& graphic = *entry.graphic;
    Color tint = graphic.GetColor();
    tint.a *= entry.alpha;
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        const InputField* editing = focused && focused->TextComponent() == text ? focused : nullptr;
        if (editing) PaintEditing(screen, *editing, tint, false, entry.clip);
        TextDrawer::Draw(screen, *text, tint, entry.clip, entry.alpha);
        if (editing) PaintEditing(screen, *editing, tint, true, entry.clip);
        return;
    }
    Quad q = ScreenQuad(graphic.GetRectTransform());
    BlurUnder(screen, graphic, q, entry.clip);
    const PixelBuffer* pixels = nullptr;
    FilterMode filter = FilterMode::Bilinear;
    if (auto* raw = dynamic_cast<RawImage*>(&graphic); raw && raw->GetTexture()) {
        pixels = TexturePixels::Of(*raw->GetTexture());
        filter = TexturePixels::Filter(*raw->GetTexture());
    }
    auto* image = dynamic_cast<Image*>(&graphic);
    if (image && image->GetSprite()) pixels = SpritePixels::Of(*image->GetSprite());
    if (pixels && pixels->Empty()) pixels = nullptr;
    // Bars are the one use of the fill: the image fills its share from the left.
    const float fill = image ? image->FillAmount() : 1.0f;
    if (!pixels) {
        q.across = q.across * fill;
        FillQuad(screen, q, tint, pixels, filter, entry.clip);
    } else {
        FillQuad(screen, q, tint, pixels, filter, entry.clip, fill);
    }
}

}  // namespace

void CanvasPainter::Paint(PixelBuffer& screen) {
    if (screen.Empty()) return;
    BackdropBlurCache& blurs = BackdropBlurCache::Get();
    blurs.BeginPaint();
    const InputField* focused = InputField::Focused();
    for (const GraphicOrder::Entry& entry : GraphicOrder::Collect())
        PaintGraphic(screen, entry, focused);
    blurs.EndPaint();
}

}  // namespace engine::ui
