/*
 * Turns a sprite's SVG source into pixels. Of() chooses a size and calls Rasterise, which has
 * librsvg draw through a cairo context onto an image surface, and FromSurface converts that
 * surface to a PixelBuffer. The library must be loaded before the first librsvg, cairo or glib
 * call, so Rasterise checks that ahead of them.
 */
#include "engine/render/SpritePixels.h"

#include "engine/core/Log.h"
#include "engine/render/SvgLibrary.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Cairo's ARGB32 is premultiplied, one native-endian word a pixel, row 0 at the top; ours is straight RGBA bytes,
// row 0 at the bottom.
PixelBuffer FromSurface(cairo_surface_t* surface, int width, int height) {
    PixelBuffer out(width, height);
    // Cairo may pad its rows, so each is found by the stride in bytes, not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint8_t a = static_cast<uint8_t>(p >> 24);
            // Divides the alpha back out, rounding to nearest: c = 64 with a = 128 gives (16320 +
            // 64) / 128 = 128. Alpha 0 would divide by zero and holds no colour, so it becomes 0.
            auto straight = [a](uint32_t c) {
                return a == 0 ? uint8_t{0} : static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out.Set(x, height - 1 - y, {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff), straight(p & 0xff), a});
        }
    }
    return out;
}

}  // namespace

std::optional<PixelBuffer> SpritePixels::Rasterise(const std::filesystem::path& source, int width, int height,
                                                   std::string* why) {
    if (width <= 0 || height <= 0) return std::nullopt;
    if (!SvgLibrary().Loaded()) {
        if (why) *why = SvgLibrary().Error();
        return std::nullopt;
    }
    GError* error = nullptr;
    // Captures error by reference, so it reports what the latest call left there, and frees it;
    // each use must therefore return at once.
    auto failed = [&](const char* what) {
        if (why) *why = std::string(what) + (error ? std::string(": ") + error->message : std::string());
        if (error) g_error_free(error);
        return std::nullopt;
    };
    RsvgHandle* handle = rsvg_handle_new_from_file(source.c_str(), &error);
    if (!handle) return failed("unreadable");
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    // Cairo reports a failed creation through the surface's status, not a null pointer. The handle
    // has no owning wrapper, so this path must release it by hand.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        g_object_unref(handle);
        return failed(cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    const bool drawn = rsvg_handle_render_document(handle, context.get(), &viewport, &error);
    g_object_unref(handle);
    if (!drawn) return failed("not drawable");
    if (error) g_error_free(error);
    // Completes any pending drawing before FromSurface reads the surface's memory directly.
    cairo_surface_flush(surface.get());
    return FromSurface(surface.get(), width, height);
}

const PixelBuffer* SpritePixels::Of(const Sprite& sprite) {
    if (sprite.source.empty()) return nullptr;
    if (!sprite.pictureTried) {
        // Set before the attempt, so a source that fails is neither read nor logged again; later
        // calls return the null picture.
        sprite.pictureTried = true;
        const float longer = std::max({sprite.width, sprite.height, 1.0f});
        const float scale = std::max(1.0f, static_cast<float>(kMinimumSide) / longer);
        // A 32 × 16 sprite has scale 4 and becomes 128 × 64; a 256 × 100 one keeps its size. A
        // side of zero or less takes the longer side's length, so 0 × 32 becomes 128 × 128.
        auto side = [&](float s) { return std::max(1, static_cast<int>(std::lround((s > 0 ? s : longer) * scale))); };
        std::string why;
        if (auto picture = Rasterise(sprite.source, side(sprite.width), side(sprite.height), &why)) {
            sprite.picture = std::make_shared<const PixelBuffer>(std::move(*picture));
        } else if (!SvgLibrary().Loaded()) {
            // Every sprite fails alike then: one line says why, not one per picture.
            static bool reported = false;
            if (!reported) Log::Error("Sprites cannot be drawn: " + why);
            reported = true;
        } else {
            Log::Error("The sprite \"" + sprite.name + "\" cannot be drawn from " + sprite.source.string() + " (" +
                       why + ")");
        }
    }
    return sprite.picture.get();
}

}  // namespace engine
