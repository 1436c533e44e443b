/*
 * Keeps, for each graphic, the pixels found under its backdrop and the blurred pixels made from
 * them, so an unchanged backdrop costs a comparison and a copy in place of a blur. A painting runs
 * BeginPaint, then Blur for its backdrops, then EndPaint: the first clears the painted marks, Blur
 * sets them, and the last drops the entries left unmarked. The cache is a service of the current
 * runtime, added on the first Get.
 */
#include "engine/ui/BackdropBlurCache.h"

#include "engine/render/PixelBlur.h"
#include "engine/render/PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace engine::ui {

namespace {

// Copies row by row, at four bytes a pixel, since the rectangle may be narrower than the screen.
// Nothing is clipped here: the rectangle must already lie inside the screen.
void CopyOut(const PixelBuffer& screen, int x, int y, int width, int height, std::vector<uint8_t>& out) {
    const size_t row = static_cast<size_t>(width) * 4;
    out.resize(row * static_cast<size_t>(height));
    for (int r = 0; r < height; ++r)
        std::memcpy(out.data() + row * r, screen.Bytes().data() + (static_cast<size_t>(y + r) * screen.Width() + x) * 4,
                    row);
}

void CopyIn(PixelBuffer& screen, int x, int y, int width, int height, const std::vector<uint8_t>& in) {
    const size_t row = static_cast<size_t>(width) * 4;
    for (int r = 0; r < height; ++r)
        std::memcpy(screen.Bytes().data() + (static_cast<size_t>(y + r) * screen.Width() + x) * 4, in.data() + row * r,
                    row);
}

}  // namespace

BackdropBlurCache& BackdropBlurCache::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* cache = rt.FindService<BackdropBlurCache>()) return *cache;
    return rt.AddService(std::make_unique<BackdropBlurCache>());
}

void BackdropBlurCache::BeginPaint() {
    for (Entry& e : entries_)
        e.painted = false;
}

void BackdropBlurCache::EndPaint() {
    std::erase_if(entries_, [](const Entry& e) { return !e.painted; });
}

void BackdropBlurCache::Blur(const Graphic& graphic, PixelBuffer& screen, int x, int y, int width, int height,
                             float sigma) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.graphic == &graphic; });
    if (it == entries_.end()) {
        Entry fresh;
        fresh.graphic = &graphic;
        it = entries_.insert(entries_.end(), std::move(fresh));
    }
    Entry& e = *it;
    e.painted = true;
    // These pixels have to be taken before the blur overwrites them, because the next painting is
    // compared with them.
    std::vector<uint8_t> under;
    CopyOut(screen, x, y, width, height, under);
    // The pixel comparison stands last, so it runs only when the rectangle and sigma already
    // match.
    if (e.x == x && e.y == y && e.width == width && e.height == height && e.sigma == sigma && e.before == under) {
        CopyIn(screen, x, y, width, height, e.after);
        return;
    }
    PixelBlur::GaussianRegion(screen, x, y, width, height, sigma);
    ++blurs_;
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    e.sigma = sigma;
    e.before = std::move(under);
    // Read back after the blur, so that a later match restores exactly these bytes.
    CopyOut(screen, x, y, width, height, e.after);
}

}  // namespace engine::ui
