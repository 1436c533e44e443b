#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The zlib stream format (RFC 1950) over deflate (RFC 1951), as much of it as image files need: writing uses stored
// blocks only (no compression), reading understands every block type.
namespace engine::zlib {

uint32_t Adler32(std::span<const uint8_t> data);

std::vector<uint8_t> CompressStored(std::span<const uint8_t> data);

// None when the stream is malformed, fails its checksum, or would inflate past `maxOutput` bytes.
std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> stream, size_t maxOutput);

}  // namespace engine::zlib
