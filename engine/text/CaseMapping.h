#pragma once

#include <string>
#include <string_view>

namespace engine::text {

// Culture-invariant case mapping of UTF-8 text, one code point at a time by the simple Unicode mappings, for every
// script ("привет" ⇄ "ПРИВЕТ"). Mappings that would change the length are not applied: ß has no single upper-case
// letter and stays ß ("straße" → "STRAßE"), and Σ lower-cases to σ wherever it stands in a word. The dotted and
// dotless i follow no language's rule: i ⇄ I. Malformed UTF-8 comes out as U+FFFD, one per ill-formed sequence (see
// DecodeUtf8), so the result is always well-formed.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace engine::text
