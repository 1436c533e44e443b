#pragma once

#include "engine/render/PixelBuffer.h"

#include <cstdint>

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
        dst[0] = static_cast<uint8_t>((src.r * alpha + dst[0] * keep + 127) / 255);
        dst[1] = static_cast<uint8_t>((src.g * alpha + dst[1] * keep + 127) / 255);
        dst[2] = static_cast<uint8_t>((src.b * alpha + dst[2] * keep + 127) / 255);
        dst[3] = static_cast<uint8_t>(alpha + (dst[3] * keep + 127) / 255);
    }

    // The byte address of pixel (x, y), which must lie inside the buffer.
    static uint8_t* At(PixelBuffer& buffer, int x, int y) {
        return buffer.Bytes().data() + (static_cast<size_t>(y) * buffer.Width() + x) * 4;
    }
};

}  // namespace engine
