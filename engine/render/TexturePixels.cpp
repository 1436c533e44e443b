#include "engine/render/TexturePixels.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

const PixelBuffer* TexturePixels::Of(const Texture& texture) {
    if (texture.kind == TextureKind::Texture2D) return &static_cast<const Texture2D&>(texture).Pixels();
    if (texture.kind == TextureKind::RenderTexture) {
        // Reading the pixels of a created texture does not change it; Pixels() is non-const only because it
        // creates on first use.
        auto& target = const_cast<RenderTexture&>(static_cast<const RenderTexture&>(texture));
        return target.IsCreated() ? &target.Pixels() : nullptr;
    }
    return nullptr;
}

FilterMode TexturePixels::Filter(const Texture& texture) {
    if (texture.kind == TextureKind::Texture2D) return static_cast<const Texture2D&>(texture).Filter();
    if (texture.kind == TextureKind::RenderTexture) return static_cast<const RenderTexture&>(texture).Filter();
    return FilterMode::Bilinear;
}

}  // namespace engine
