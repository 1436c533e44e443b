/*
 * Reports a texture's pixel size as floats, zero when none is set.
 */
#include "engine/ui/RawImage.h"

namespace engine::ui {

Vector2 RawImage::TextureSize() const {
    if (!texture_) return {0.0f, 0.0f};
    return {static_cast<float>(texture_->width), static_cast<float>(texture_->height)};
}

}  // namespace engine::ui
