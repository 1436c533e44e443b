#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavArea.h"

#include <cstdint>

namespace engine {

// Marks a map's static geometry for the navigation bake: the colliders on this node and below it (down to the
// next marker) are baked with this area, walkable ground or an unwalkable obstacle (NavArea).
class NavStatic : public Component {
public:
    NavStatic() = default;
    explicit NavStatic(uint8_t area) : area_(area) {}

    uint8_t Area() const { return area_; }
    void SetArea(uint8_t area) { area_ = area; }

private:
    uint8_t area_ = NavArea::Walkable;
};

}  // namespace engine
