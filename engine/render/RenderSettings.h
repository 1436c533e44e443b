#pragma once

#include "engine/core/Math.h"

namespace engine {

// Scene-wide lighting of this runtime: the ambient light every lit surface receives besides its lights.
class RenderSettings {
public:
    static Color AmbientLight();
    static void SetAmbientLight(const Color& color);
};

}  // namespace engine
