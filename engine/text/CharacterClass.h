#pragma once

namespace engine::text {

// Characters that draw nothing of their own and steer how other text behaves: the control characters (C0, DEL, C1)
// and the format characters (zero-width joiners and spaces, direction marks and overrides, the byte-order mark,
// invisible operators, tag characters...), by the Unicode general categories Cc and Cf.
bool IsControlOrFormat(char32_t codePoint);

// Letters of every script, by the Unicode general categories L*.
bool IsLetter(char32_t codePoint);

}  // namespace engine::text
