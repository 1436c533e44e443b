#pragma once

#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// PNG files of our textures. Writing gives 8-bit RGB or RGBA, unfiltered, in stored deflate blocks: large but
// readable by every viewer. Reading takes non-interlaced 8-bit greyscale, grey with alpha, RGB, RGBA and palette
// images (with palette transparency), with any filter and any deflate block type, and checks every checksum.
class Png {
public:
    static std::vector<uint8_t> Encode(const PixelBuffer& pixels, bool withAlpha);
    static std::optional<PixelBuffer> Decode(std::span<const uint8_t> bytes);
    // False (and nothing logged) when the file cannot be written.
    static bool WriteFile(const std::filesystem::path& file, const PixelBuffer& pixels, bool withAlpha);

    static uint32_t Crc32(std::span<const uint8_t> data);
};

}  // namespace engine
