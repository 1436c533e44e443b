#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c);
    Color ToColor() const;
};

enum class FilterMode { Point, Bilinear, Trilinear };

// The pixels of a texture: 8-bit RGBA, row 0 at the bottom (texture coordinates grow up and to the right).
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, Color32 fill = {0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // Discards the pixels.
    void Reset(int width, int height, Color32 fill = {0, 0, 0, 0});

    // Coordinates outside the buffer are clamped to its edge when read and ignored when written.
    Color32 Get(int x, int y) const;
    void Set(int x, int y, Color32 c);
    void Fill(Color32 c);
    // Writes `count` pixels of one colour from `first` on (raw bytes, as rows are laid out).
    static void FillRun(uint8_t* first, size_t count, Color32 c);
    // (u, v) in [0, 1] over the whole buffer, as a texture sampler with clamped edges reads it.
    Color32 Sample(float u, float v, FilterMode filter) const;
    // Fills this buffer (keeping its size) from `source` stretched over it.
    void StretchFrom(const PixelBuffer& source, FilterMode filter);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace engine
