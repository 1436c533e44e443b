#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// Texts are UTF-8 in the engine, but lengths the game reasons about (input limits, cut names) count UTF-16 code
// units, as the platform's strings do: a code point outside the Basic Multilingual Plane counts 2. Malformed UTF-8
// counts as one U+FFFD per ill-formed sequence (see DecodeUtf8).
size_t Utf16Length(std::string_view text);

// The longest prefix of the text that is at most maxUnits UTF-16 code units long and ends on a code-point boundary:
// a character that needs two units never loses half of itself. Malformed sequences come out as U+FFFD.
std::string TruncateUtf16(std::string_view text, size_t maxUnits);

// UTF-16 little-endian bytes of a UTF-8 text, without a byte-order mark.
std::vector<uint8_t> Utf8ToUtf16Le(std::string_view text);

// UTF-8 text of UTF-16 little-endian bytes. An unpaired surrogate reads as U+FFFD, and so does a lone last byte
// when the byte count is odd; a leading byte-order mark is kept as U+FEFF like any other character.
std::string Utf16LeToUtf8(std::span<const uint8_t> bytes);

}  // namespace engine::text
