#pragma once

#include "engine/render/ImageEffect.h"

namespace engine {

// Blurs the whole picture; a larger size spreads it further, 0 leaves the picture sharp.
class BlurEffect : public ImageEffect {
public:
    float BlurSize() const { return blurSize_; }
    void SetBlurSize(float size) { blurSize_ = size < 0 ? 0 : size; }
    bool Applies() const override { return blurSize_ > 0; }

private:
    float blurSize_ = 3.0f;
};

}  // namespace engine
