#pragma once

#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// PNG files of our textures, through libpng. Writing gives 8-bit RGB or RGBA; reading takes any PNG libpng reads
// (any bit depth, palette, grey, interlaced), converted to 8-bit RGBA, and refuses damaged files.
class Png {
public:
    static std::vector<uint8_t> Encode(const PixelBuffer& pixels, bool withAlpha);
    static std::optional<PixelBuffer> Decode(std::span<const uint8_t> bytes);
    // False (and nothing logged) when the file cannot be written.
    static bool WriteFile(const std::filesystem::path& file, const PixelBuffer& pixels, bool withAlpha);
};

}  // namespace engine
