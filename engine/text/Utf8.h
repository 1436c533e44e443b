#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

// The replacement character that stands in for every malformed sequence.
inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Reads one code point of UTF-8 at pos and moves pos past it. A malformed sequence (a stray continuation byte, an
// overlong form, an encoded surrogate, a value above U+10FFFF, a sequence cut short) reads as one
// ReplacementCharacter per maximal ill-formed prefix, so pos always advances and every byte of the text is consumed
// exactly once. pos must be below text.size().
char32_t DecodeUtf8(std::string_view text, size_t& pos);

// Appends the UTF-8 form of a code point. Surrogates and values above U+10FFFF are written as the
// ReplacementCharacter, so the result is always well-formed.
void AppendUtf8(std::string& out, char32_t codePoint);

// The text with every malformed sequence replaced as DecodeUtf8 reads it.
std::string SanitizeUtf8(std::string_view text);

}  // namespace engine::text
