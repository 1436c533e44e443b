#pragma once

#include "engine/render/Material.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class RenderTexture;
class Texture2D;

// One full-screen copy, as the game asked for it: the material as it stood at that moment and the pass.
struct BlitRecord {
    std::string source;
    int sourceWidth = 0, sourceHeight = 0;
    std::string destination;
    int destinationWidth = 0, destinationHeight = 0;
    std::optional<Material> material;
    int pass = -1;  // -1: every pass
};

// Full-screen copies: the source is stretched onto the destination with the source's filter, then the material's
// pass works on the copy (there are no shaders: a blur material blurs, see BlurMaterial; any other material only
// copies), and the copy is recorded.
class Graphics {
public:
    static void Blit(RenderTexture& source, RenderTexture& destination, const Material* material = nullptr,
                     int pass = -1);
    static void Blit(const Texture2D& source, RenderTexture& destination, const Material* material = nullptr,
                     int pass = -1);

    // The copies of this runtime, oldest first; the oldest are dropped past a few thousand.
    static const std::vector<BlitRecord>& Blits();
    static void ClearBlits();
};

}  // namespace engine
