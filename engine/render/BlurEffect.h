#pragma once

#include "engine/render/ImageEffect.h"

namespace engine {

// Blurs the whole picture: a Gaussian whose standard deviation is the blur size in pixels of the picture; 0 leaves
// the picture sharp.
class BlurEffect : public ImageEffect {
public:
    float BlurSize() const { return blurSize_; }
    void SetBlurSize(float size) { blurSize_ = size < 0 ? 0 : size; }
    bool Applies() const override { return blurSize_ > 0; }
    void Apply(PixelBuffer& pixels) override;

private:
    float blurSize_ = 3.0f;
};

}  // namespace engine
