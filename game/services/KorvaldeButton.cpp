/*
 * Derives a sprite description from a button's texture: name and size are set here, and the other
 * sprite fields keep their defaults.
 */
#include "game/services/KorvaldeButton.h"

namespace Korvalde {

std::shared_ptr<const engine::Sprite> KorvaldeButton::GetSprite() const {
    if (!Texture) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = Texture->name;
    sprite->width = static_cast<float>(Texture->width);
    sprite->height = static_cast<float>(Texture->height);
    return sprite;
}

void KorvaldeButton::UnregisterFromClickable(engine::Node* /*object*/) {}

}  // namespace Korvalde
