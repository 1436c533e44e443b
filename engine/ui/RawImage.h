#pragma once

#include "engine/data/Resources.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine::ui {

// A texture drawn in its rectangle: a loaded texture, a render texture or a screen grab.
class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }
    // The texture's size in pixels; zero without a texture.
    Vector2 TextureSize() const;

private:
    std::shared_ptr<const Texture> texture_;
};

}  // namespace engine::ui
