#pragma once

#include <cstdint>

namespace Korvalde {

// A fresh random masking key for SFloat and SInt: never 0 (which would leave the amount plain) and never the key
// it replaces, so that two writes of one value always differ in memory.
int32_t NextMaskKey(int32_t previous);

}  // namespace Korvalde
