/*
 * Spreads a table of medal counts over a pool of icon nodes that is kept between calls, turning on
 * one icon per medal and turning off the icons left over from an earlier, longer list.
 */
#include "game/battle/display/GameWonWindowMedals.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_COMPONENT(GameWonWindowMedals)

void GameWonWindowMedals::Show(const std::map<FightMedals::MedalType, int32_t>* counts,
                               const std::map<FightMedals::MedalType, std::shared_ptr<const engine::Sprite>>* sprites) {
    // Counts the pool slots taken so far, over all medal types together, so icons of different
    // types follow one another without gaps.
    size_t used = 0;
    if (counts) {
        for (const auto& [type, count] : *counts) {
            if (type == FightMedals::MedalType::Experience) continue;
            std::shared_ptr<const engine::Sprite> sprite;
            if (sprites)
                if (auto found = sprites->find(type); found != sprites->end()) sprite = found->second;
            for (int32_t i = 0; i < count; ++i) {
                // With two icons in the pool and counts of 2 and 1, the third medal finds used at
                // 2 and adds a copy, which stays for later calls.
                if (used >= Pull.size()) {
                    engine::Node* model = Pull.empty() ? nullptr : Pull.front().Get();
                    if (!model) return;
                    Pull.emplace_back(engine::Instantiate(model, model->Parent()));
                }
                engine::Node* icon = Pull[used++].Get();
                if (!icon) continue;
                if (auto* image = icon->GetComponentInChildren<engine::ui::Image>(true)) image->SetSprite(sprite);
                icon->SetActive(true);
            }
        }
    }
    for (size_t i = used; i < Pull.size(); ++i)
        if (engine::Node* icon = Pull[i].Get()) icon->SetActive(false);
}
