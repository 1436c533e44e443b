#pragma once

#include "engine/data/Resources.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

// The pixels behind a texture handle: a Texture2D's, or a created render texture's; none for a plain handle (a
// named texture of the assets has no pixels) or a render texture not created yet.
class TexturePixels {
public:
    static const PixelBuffer* Of(const Texture& texture);
    // The filter it is sampled with; bilinear for a plain handle.
    static FilterMode Filter(const Texture& texture);
};

}  // namespace engine
