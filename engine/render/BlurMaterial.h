#pragma once

#include "engine/render/PixelBlur.h"

#include <optional>

namespace engine {

class Material;

// How a blur material changes pixels, since there are no shaders to run. A material blurs when its shader's name
// (or, without a shader, its own name) contains "Blur". Its spread, the blur's standard deviation in pixels of the
// texture it works on, is the x of "_Parameter" when set, else "_Size" when set, else 1. Passes of a three-pass
// shader: 0 downsamples only, 1 blurs vertically, 2 horizontally; of a two-pass shader: 0 horizontally, 1
// vertically; any other pass (and -1, every pass) blurs both ways.
class BlurMaterial {
public:
    struct Step {
        float sigma = 0;
        PixelBlur::Direction direction = PixelBlur::Direction::Both;
    };

    static bool Blurs(const Material& material);
    static float Spread(const Material& material);
    // What the pass does; none when the material does not blur or the pass only copies.
    static std::optional<Step> ForPass(const Material& material, int pass);
};

}  // namespace engine
