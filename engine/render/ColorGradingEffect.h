#pragma once

#include "engine/data/Resources.h"
#include "engine/render/ImageEffect.h"

#include <memory>

namespace engine {

// Maps every colour of the picture through a lookup texture; without one the picture passes unchanged. The lookup
// is a strip of N slices of N × N (N² wide, N high): red runs along a slice, green up it, blue from slice to slice;
// between slices the two nearest are blended. A lookup without pixels or of another shape changes nothing.
class ColorGradingEffect : public ImageEffect {
public:
    const std::shared_ptr<const Texture>& LookupTexture() const { return lookup_; }
    void SetLookupTexture(std::shared_ptr<const Texture> texture) { lookup_ = std::move(texture); }
    bool Applies() const override { return lookup_ != nullptr; }
    void Apply(PixelBuffer& pixels) override;

private:
    std::shared_ptr<const Texture> lookup_;
};

}  // namespace engine
