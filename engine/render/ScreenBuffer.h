#pragma once

#include "engine/render/PixelBuffer.h"

#include <vector>

namespace engine {

// The screen's pixels and depth, per runtime, kept between draws so that drawing a frame allocates nothing. Both
// follow the screen's size when read.
class ScreenBuffer {
public:
    static PixelBuffer& Color();
    static std::vector<float>& Depth();
};

}  // namespace engine
