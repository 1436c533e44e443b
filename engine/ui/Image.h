#pragma once

#include "engine/data/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <memory>

namespace engine::ui {

// A sprite drawn in its rectangle, with a fill amount (0 to 1) for bars and reload shadows. Its preferred size is
// its sprite's size.
class Image : public Graphic, public ILayoutElement {
public:
    Image() = default;
    Image(const Image&) = default;

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

    float PreferredWidth() const override { return sprite_ ? sprite_->width : 0.0f; }
    float PreferredHeight() const override { return sprite_ ? sprite_->height : 0.0f; }

private:
    std::shared_ptr<const Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
