#pragma once

#include "engine/data/Resources.h"
#include "engine/render/ImageEffect.h"

#include <memory>

namespace engine {

// Maps every colour of the picture through a lookup texture; without one the picture passes unchanged.
class ColorGradingEffect : public ImageEffect {
public:
    const std::shared_ptr<const Texture>& LookupTexture() const { return lookup_; }
    void SetLookupTexture(std::shared_ptr<const Texture> texture) { lookup_ = std::move(texture); }
    bool Applies() const override { return lookup_ != nullptr; }

private:
    std::shared_ptr<const Texture> lookup_;
};

}  // namespace engine
