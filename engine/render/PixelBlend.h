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
            PixelBuffer::FillRun(dst, static_cast<size_t>(count), {src.r, src.g, src.b, 255});
            return;
        }
        // Alpha blends as a channel whose source is 255: a + Div255(d × keep) equals Div255(255 × a + d × keep).
        const uint16_t keep = static_cast<uint16_t>(255 - alpha);
        uint16_t add[kBlock * 4];
        for (int k = 0; k < kBlock * 4; k += 4) {
            add[k] = static_cast<uint16_t>(src.r * alpha);
            add[k + 1] = static_cast<uint16_t>(src.g * alpha);
            add[k + 2] = static_cast<uint16_t>(src.b * alpha);
            add[k + 3] = static_cast<uint16_t>(255 * alpha);
        }
        int i = 0;
        for (; i + kBlock <= count; i += kBlock, dst += kBlock * 4)
            OverBlock(dst, add, keep);
        for (; i < count; ++i, dst += 4)
            for (int c = 0; c < 4; ++c)
                dst[c] = Div255(add[c] + dst[c] * keep);
    }

    // v / 255 rounded, exact for every v in [0, 255 × 255].
    static uint8_t Div255(int v) { return static_cast<uint8_t>((v + 128 + ((v + 128) >> 8)) >> 8); }

    // The byte address of pixel (x, y), which must lie inside the buffer.
    static uint8_t* At(PixelBuffer& buffer, int x, int y) {
        return buffer.Bytes().data() + (static_cast<size_t>(y) * buffer.Width() + x) * 4;
    }

private:
    // Rows are blended in blocks of a fixed number of pixels, in 16-bit arithmetic (every sum stays below 2^16), so
    // that the compiler turns a block into a few vector instructions.
    static constexpr int kBlock = 8;
    static void OverBlock(uint8_t* dst, const uint16_t* add, uint16_t keep) {
        for (int k = 0; k < kBlock * 4; ++k) {
            const uint16_t v = static_cast<uint16_t>(add[k] + dst[k] * keep + 128);
            dst[k] = static_cast<uint8_t>((v + (v >> 8)) >> 8);
        }
    }
};

}  // namespace engine
