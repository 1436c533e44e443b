#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

// A pick-up on the battle map: silver, health, crystals or fuel.
class CollectableItem : public engine::Component {
public:
    enum class CollectableType : int32_t { Money = 0, Health = 1, Diamond = 2, Fuel = 3 };

    CollectableType Type = CollectableType::Money;
    // Silver, crystals or fuel units, or health in percent of the tank's full health.
    float Value = 0.0f;

    // Puts the item into play at the position; a dropped item is thrown with the velocity.
    void Show(const engine::Vector3& position, float value, bool drop, const engine::Vector3& velocity);
    void Hide();
};
