#pragma once

#include "engine/data/Resources.h"
#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class TextureFormat { RGB24, RGBA32, ARGB32 };

// A rectangle of whole pixels, from the bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A texture whose pixels the game writes or reads: screen grabs and images decoded from bytes. Usable wherever a
// texture handle is (`std::shared_ptr<const Texture>`). Pixels are kept as 8-bit RGBA whatever the format; a format
// without alpha reads alpha 1.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat Format() const { return format_; }
    bool HasMipChain() const { return mipChain_; }
    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter) { filter_ = filter; }

    Color GetPixel(int x, int y) const { return pixels_.Get(x, y).ToColor(); }
    void SetPixel(int x, int y, const Color& c);
    const PixelBuffer& Pixels() const { return pixels_; }

    // Copies `source` of the active render texture, or of the finished screen when none is active, to (destX,
    // destY); parts outside either side are skipped.
    void ReadPixels(const PixelRect& source, int destX, int destY);
    // Headless there is no upload; counted so that a caller's "applied" step can be checked.
    void Apply() { ++applyCount_; }
    int ApplyCount() const { return applyCount_; }

    // Replaces size and pixels with a decoded PNG; false (texture unchanged) when the bytes are not a PNG we read.
    bool LoadImage(std::span<const uint8_t> bytes);
    std::vector<uint8_t> EncodeToPNG() const;

private:
    TextureFormat format_;
    bool mipChain_;
    FilterMode filter_ = FilterMode::Bilinear;
    PixelBuffer pixels_;
    int applyCount_ = 0;
};

}  // namespace engine
