#pragma once

#include "engine/render/PixelBuffer.h"
#include "engine/render/Rasterizer.h"

#include <vector>

namespace engine {

class Camera;

// What one camera draws into its rectangle of a target: the clear its flags ask for, then the opaque meshes of the
// layers it sees (nearest first, lit by the scene's lights and ambient), then lines, trails and particles
// alpha-blended from the farthest to the nearest. Working memory is kept per runtime between draws.
class SceneRenderer {
public:
    static void Draw(const Camera& camera, PixelBuffer& color, std::vector<float>& depth);
    // The target pixels the camera's rectangle covers.
    static PixelSpan CoveredPixels(const Camera& camera, const PixelBuffer& target);

    // What the camera's clear alone overwrites on the whole target before it draws anything.
    struct WholeClear {
        bool color = false, depth = false;
    };
    static WholeClear ClearsWholeTarget(const Camera& camera, const PixelBuffer& target);
};

}  // namespace engine
