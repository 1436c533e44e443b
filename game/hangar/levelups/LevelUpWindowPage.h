#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

// What every page of the level-up window has: whether it has something to show that was not shown yet, and icon
// slots that take the pictures of what a level unlocks.
class LevelUpWindowPage : public engine::Component {
public:
    LevelUpWindowPage() = default;
    LevelUpWindowPage(const LevelUpWindowPage&) = default;

    bool Active() const { return active; }
    void Showed() { active = false; }

protected:
    // The slots take the icons in order, as many as there are slots, and show; the other slots hide.
    static void FillSlots(const std::vector<engine::ui::Image*>& slots,
                          const std::vector<std::shared_ptr<const engine::Sprite>>& icons);
    // The images on `parent` and below it (the parent's own first), inactive ones included.
    static std::vector<engine::ui::Image*> ImagesUnder(const engine::Ref<engine::Node>& parent);

    bool active = false;
};
