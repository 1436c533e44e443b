/*
 * Stores RGBA pixels in one byte vector, where pixel (x, y) starts at (y × width + x) × 4, and
 * fills, samples and rescales them. Sampling leans on Get's clamping: it may ask for neighbours
 * one step past an edge without checks of its own. StretchFrom samples the source once for each
 * destination pixel, and filling goes through FillRun.
 */
#include "engine/render/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Clamping first keeps the rounded result within 0..255; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
}  // namespace

Color32 Color32::From(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Color32::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

PixelBuffer::PixelBuffer(int width, int height, Color32 fill) {
    Reset(width, height, fill);
}

void PixelBuffer::Reset(int width, int height, Color32 fill) {
    // A negative side counts as 0, which makes the buffer Empty.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    bytes_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    Fill(fill);
}

Color32 PixelBuffer::Get(int x, int y) const {
    if (Empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelBuffer::Set(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void PixelBuffer::Fill(Color32 c) {
    FillRun(bytes_.data(), bytes_.size() / 4, c);
}

void PixelBuffer::FillRun(uint8_t* first, size_t count, Color32 c) {
    // Short runs (most widget rows) are stored pixel by pixel; beyond that, copies of what is already written run at
    // memory speed, with the source kept within the first few kilobytes, which stay in cache.
    constexpr size_t kStored = 64;
    constexpr size_t kMaxChunk = 4096;
    const uint8_t pixel[4] = {c.r, c.g, c.b, c.a};
    const size_t stored = std::min(count, kStored);
    for (size_t i = 0; i < stored; ++i)
        std::memcpy(first + i * 4, pixel, 4);
    const size_t total = count * 4;
    // The filled part doubles until the chunk limit. For 1000 pixels (4000 bytes), 256 bytes are
    // stored, then 256, 512, 1024 and the last 1952 are copied. A chunk never exceeds what is
    // done, so source and target do not overlap, and its size is a multiple of 4, so copies stay
    // aligned to whole pixels.
    for (size_t done = stored * 4; done < total;) {
        const size_t chunk = std::min({done, total - done, kMaxChunk});
        std::memcpy(first + done, first, chunk);
        done += chunk;
    }
}

Color32 PixelBuffer::Sample(float u, float v, FilterMode filter) const {
    if (Empty()) return {0, 0, 0, 0};
    // Texel centres sit at (i + 0.5) / size.
    float x = u * width_ - 0.5f;
    float y = v * height_ - 0.5f;
    // Adding the half back gives floor(u × width); u = 1 lands one past the last column, and Get
    // clamps it.
    if (filter == FilterMode::Point)
        return Get(static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y + 0.5f)));
    // Trilinear takes this path as well. Floor, not a plain cast, is needed below zero: u = 0
    // gives x = −0.5, so x0 = −1 and fx = 0.5, and both columns clamp to column 0.
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - x0;
    float fy = y - y0;
    Color32 c00 = Get(x0, y0), c10 = Get(x0 + 1, y0), c01 = Get(x0, y0 + 1), c11 = Get(x0 + 1, y0 + 1);
    auto mix = [&](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        float top = a + (b - a) * fx;
        float bottom = c + (d - c) * fx;
        return static_cast<uint8_t>(std::lround(top + (bottom - top) * fy));
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
}

void PixelBuffer::StretchFrom(const PixelBuffer& source, FilterMode filter) {
    // Equal sizes need no filtering, so the bytes are copied exactly.
    if (source.width_ == width_ && source.height_ == height_) {
        bytes_ = source.bytes_;
        return;
    }
    // Samples at destination pixel centres. Going from 4 columns to 2, column 0 has u = 0.25,
    // which is x = 0.5 in the source: the even mix of columns 0 and 1 when filtering bilinearly.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            Set(x, y, source.Sample((x + 0.5f) / width_, (y + 0.5f) / height_, filter));
}

}  // namespace engine
