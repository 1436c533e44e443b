#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Resources.h"

#include <memory>

namespace engine {
class Node;
}

namespace FightUI {

class FightUI;

// One aim cursor of the battle display, bound to a fire point.
class WeaponCursorObject : public engine::Component {
public:
    WeaponCursorObject() = default;
    WeaponCursorObject(const WeaponCursorObject&) = default;

    bool Active = false;

    void Init(FightUI* fightUi);
    void Show(engine::Node* target, std::shared_ptr<const engine::Sprite> sprite, const engine::Color& color);
    void Hide();
};

}  // namespace FightUI
