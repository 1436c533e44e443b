#pragma once

#include "engine/data/Resources.h"
#include "engine/render/PixelBuffer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The picture of a sprite with a vector source, rasterised through librsvg at the sprite's size (at least
// kMinimumSide pixels on its longer side, so that a small icon drawn large stays sharp) the first time it is asked
// for, then kept with the handle. None for a sprite without a source, or one whose source cannot be read (logged once).
class SpritePixels {
public:
    static constexpr int kMinimumSide = 128;
    static const PixelBuffer* Of(const Sprite& sprite);
    // The source drawn into `width` × `height` pixels; none when it cannot be read, with the reason in `why`.
    static std::optional<PixelBuffer> Rasterise(const std::filesystem::path& source, int width, int height,
                                                std::string* why = nullptr);
};

}  // namespace engine
