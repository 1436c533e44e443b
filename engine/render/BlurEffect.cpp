/*
 * Blurs the given picture in place through PixelBlur, with blurSize_ as sigma.
 */
#include "engine/render/BlurEffect.h"

#include "engine/render/PixelBlur.h"

namespace engine {

void BlurEffect::Apply(PixelBuffer& pixels) {
    PixelBlur::Gaussian(pixels, blurSize_);
}

}  // namespace engine
