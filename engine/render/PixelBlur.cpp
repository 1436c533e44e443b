/*
 * Blurs RGBA pixels in place with running sums, so the work per pixel is the same for a small or a
 * large radius. Gaussian turns the spread into one box radius and alternates row and column
 * passes; BoxPass picks the lines of a pass and BoxLine averages along each. One scratch vector is
 * handed down through the passes, so its storage is reused from line to line. GaussianRegion runs
 * the same blur on a copy of the rectangle.
 */
#include "engine/render/PixelBlur.h"

#include "engine/render/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

constexpr int kPasses = 3;

// The box radius whose three passes give about the requested standard deviation: each pass adds
// ((2r + 1)² − 1) / 12 to the variance.
int BoxRadius(float sigma) {
    // Solves 3 × (w² − 1) / 12 = sigma² for the box width w = 2r + 1. For sigma 2, w = sqrt(17) ≈
    // 4.12 and r = 1.56, rounded to 2.
    const float width = std::sqrt(12.0f * sigma * sigma / kPasses + 1.0f);
    return std::max(0, static_cast<int>(std::lround((width - 1.0f) * 0.5f)));
}

// One box pass over `count` pixels spaced `stride` bytes apart, through a scratch copy of the line.
void BoxLine(uint8_t* first, int count, size_t stride, int radius, std::vector<uint8_t>& line) {
    line.resize(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; ++i)
        std::copy_n(first + i * stride, 4, &line[static_cast<size_t>(i) * 4]);
    const int window = 2 * radius + 1;
    // Clamping the index repeats the end pixels, and it also covers a radius longer than the line.
    auto at = [&](int i, int c) { return line[static_cast<size_t>(std::clamp(i, 0, count - 1)) * 4 + c]; };
    for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += at(i, c);
        for (int i = 0; i < count; ++i) {
            // Adding half the window rounds to nearest. With radius 1 and values 10, 40, 70 the
            // first sum is 10 + 10 + 40 = 60, giving 20; the slide adds 70, drops 10, and 120
            // gives 40.
            first[i * stride + c] = static_cast<uint8_t>((sum + window / 2) / window);
            // The value leaving the window must come from the scratch copy, since its place in the
            // buffer already holds a blurred result.
            sum += at(i + radius + 1, c) - at(i - radius, c);
        }
    }
}

void BoxPass(PixelBuffer& pixels, int radius, bool horizontal, std::vector<uint8_t>& line) {
    const int w = pixels.Width(), h = pixels.Height();
    uint8_t* data = pixels.Bytes().data();
    if (horizontal) {
        for (int y = 0; y < h; ++y)
            BoxLine(data + static_cast<size_t>(y) * w * 4, w, 4, radius, line);
    } else {
        for (int x = 0; x < w; ++x)
            BoxLine(data + static_cast<size_t>(x) * 4, h, static_cast<size_t>(w) * 4, radius, line);
    }
}

}  // namespace

void PixelBlur::Gaussian(PixelBuffer& pixels, float sigma, Direction direction) {
    // Written as a negation so that a NaN sigma returns here too.
    if (pixels.Empty() || !(sigma >= 0.5f)) return;
    const int radius = BoxRadius(sigma);
    // A sigma from 0.5 up to about 0.86 still rounds to radius 0, a window of one pixel that would
    // change nothing.
    if (radius == 0) return;
    std::vector<uint8_t> line;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (direction != Direction::Vertical) BoxPass(pixels, radius, true, line);
        if (direction != Direction::Horizontal) BoxPass(pixels, radius, false, line);
    }
}

void PixelBlur::GaussianRegion(PixelBuffer& pixels, int x, int y, int width, int height, float sigma) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(pixels.Width(), x + width), y1 = std::min(pixels.Height(), y + height);
    if (x1 <= x0 || y1 <= y0) return;
    // A separate buffer makes the edge clamping happen at the rectangle's own borders, so colours
    // outside it do not bleed in.
    PixelBuffer region(x1 - x0, y1 - y0);
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    auto row = [&](PixelBuffer& b, int px, int py) {
        return b.Bytes().data() + (static_cast<size_t>(py) * b.Width() + px) * 4;
    };
    for (int r = y0; r < y1; ++r)
        std::copy_n(row(pixels, x0, r), rowBytes, row(region, 0, r - y0));
    Gaussian(region, sigma);
    for (int r = y0; r < y1; ++r)
        std::copy_n(row(region, 0, r - y0), rowBytes, row(pixels, x0, r));
}

}  // namespace engine
