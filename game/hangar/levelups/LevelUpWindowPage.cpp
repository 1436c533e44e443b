/*
 * Gives the pages their common slot handling: finding the images under a node and filling them
 * with icons.
 */
#include "game/hangar/levelups/LevelUpWindowPage.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"

void LevelUpWindowPage::FillSlots(const std::vector<engine::ui::Image*>& slots,
                                  const std::vector<std::shared_ptr<const engine::Sprite>>& icons) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const bool used = i < icons.size();
        if (used) slots[i]->SetSprite(icons[i]);
        // Set both ways because pages are reused: one icon after a level with three must hide the
        // second and third slots.
        slots[i]->GetNode()->SetActive(used);
    }
}

std::vector<engine::ui::Image*> LevelUpWindowPage::ImagesUnder(const engine::Ref<engine::Node>& parent) {
    if (!parent) return {};
    return parent->GetComponentsInChildren<engine::ui::Image>(true);
}
