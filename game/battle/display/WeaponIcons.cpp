/*
 * Turns a picture name into a sprite handle, making a name-only one when the loader finds nothing.
 */
#include "game/battle/display/WeaponIcons.h"

#include "engine/data/Resources.h"

std::shared_ptr<const engine::Sprite> WeaponIcons::Named(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto sprite = engine::Resources::Get().LoadSprite(name)) return sprite;
    return std::make_shared<const engine::Sprite>(engine::Sprite{name});
}
