#pragma once

#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

// The pictures the weapon table names for fire buttons and aim cursors.
class WeaponIcons {
public:
    // The sprite of that name; a name the sprite list lacks is still a handle of that name. None for an empty name.
    static std::shared_ptr<const engine::Sprite> Named(const std::string& name);
};
