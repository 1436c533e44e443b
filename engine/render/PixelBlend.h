#pragma once

#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <cstring>

namespace engine {

// Source-over blending of straight (not premultiplied) colours into 8-bit RGBA, the blend the interface and
// particles draw with: colour = src × a + dst × (1 − a), alpha = a + dst alpha × (1 − a).
class PixelBlend {
public:
    // `alpha` in 0..255 replaces the colour's own alpha (callers fold coverage and group alpha into it).
    static void Over(uint8_t* dst, Color32 src, int alpha) {
        if (alpha <= 0) return;
        if (alpha >= 255) {
            dst[0] = src.r;
            dst[1] = src.g;
            dst[2] = src.b;
            dst[3] = 255;
            return;
        }
        const int keep = 255 - alpha;
        dst[0] = Div255(src.r * alpha + dst[0] * keep);
        dst[1] = Div255(src.g * alpha + dst[1] * keep);
        dst[2] = Div255(src.b * alpha + dst[2] * keep);
        dst[3] = static_cast<uint8_t>(alpha + Div255(dst[3] * keep));
    }

    // Over() for `count` pixels in a row, the same colour and alpha throughout.
    static void OverRow(uint8_t* dst, int count, Color32 src, int alpha) {
        if (alpha <= 0) return;
        if (alpha >= 255) {
            const uint8_t opaque[4] = {src.r, src.g, src.b, 255};
            for (int i = 0; i < count; ++i, dst += 4)
                std::memcpy(dst, opaque, 4);
            return;
        }
        const int keep = 255 - alpha;
        const int r = src.r * alpha, g = src.g * alpha, b = src.b * alpha;
        for (int i = 0; i < count; ++i, dst += 4) {
            dst[0] = Div255(r + dst[0] * keep);
            dst[1] = Div255(g + dst[1] * keep);
            dst[2] = Div255(b + dst[2] * keep);
            dst[3] = static_cast<uint8_t>(alpha + Div255(dst[3] * keep));
        }
    }

    // v / 255 rounded, exact for every v in [0, 255 × 255].
    static uint8_t Div255(int v) { return static_cast<uint8_t>((v + 128 + ((v + 128) >> 8)) >> 8); }

    // The byte address of pixel (x, y), which must lie inside the buffer.
    static uint8_t* At(PixelBuffer& buffer, int x, int y) {
        return buffer.Bytes().data() + (static_cast<size_t>(y) * buffer.Width() + x) * 4;
    }
};

}  // namespace engine
