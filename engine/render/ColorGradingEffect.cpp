#include "engine/render/ColorGradingEffect.h"

#include "engine/render/PixelBuffer.h"
#include "engine/render/TexturePixels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

void ColorGradingEffect::Apply(PixelBuffer& pixels) {
    if (!lookup_) return;
    const PixelBuffer* lut = TexturePixels::Of(*lookup_);
    if (!lut) return;
    const int n = lut->Height();
    if (n < 2 || lut->Width() != n * n) return;

    // Where each channel value falls between two lookup cells, worked out once: a picture has a million pixels but a
    // channel only 256 values.
    std::array<int, 256> cell{};
    std::array<float, 256> frac{};
    for (int v = 0; v < 256; ++v) {
        const float f = v / 255.0f * static_cast<float>(n - 1);
        cell[v] = std::min(static_cast<int>(f), n - 2);
        frac[v] = f - static_cast<float>(cell[v]);
    }
    auto sliceColor = [&](int r, int g, int slice) {
        // Bilinear within the slice.
        const int x = slice * n + cell[r], y = cell[g];
        const Color32 c00 = lut->Get(x, y), c10 = lut->Get(x + 1, y), c01 = lut->Get(x, y + 1),
                      c11 = lut->Get(x + 1, y + 1);
        const float fx = frac[r], fy = frac[g];
        auto mix = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
            const float bottom = a + (b - a) * fx;
            const float top = c + (d - c) * fx;
            return bottom + (top - bottom) * fy;
        };
        return std::array<float, 3>{mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g),
                                    mix(c00.b, c10.b, c01.b, c11.b)};
    };
    uint8_t* p = pixels.Bytes().data();
    const size_t count = static_cast<size_t>(pixels.Width()) * pixels.Height();
    for (size_t i = 0; i < count; ++i, p += 4) {
        const int b = p[2];
        const auto low = sliceColor(p[0], p[1], cell[b]);
        const auto high = sliceColor(p[0], p[1], cell[b] + 1);
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(std::lround(std::clamp(low[c] + (high[c] - low[c]) * frac[b], 0.0f, 255.0f)));
    }
}

}  // namespace engine
