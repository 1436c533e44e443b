/*
 * Draws a technology's levels as two layers of stars, dark ones below and lit ones above. Every
 * public method first goes through Collect, which gathers both layers once from starsParent. Show
 * lights the installed levels, while ShowStar puts a coloured mark on one more star, which later
 * Show calls leave alone until HideStar removes it. Two indices, the marked star and the pulsing
 * star, carry that state between calls.
 */
#include "game/hangar/technologies/TechnoInfoStars.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_COMPONENT(TechnoInfoStars)

namespace {

void SetShown(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) image->GetNode()->SetActive(shown);
}

}  // namespace

void TechnoInfoStars::Collect() {
    // Without a parent the flag stays unset, so a later call tries again.
    if (*collected || !starsParent) return;
    *collected = true;
    for (engine::Node* child : starsParent->Children()) {
        downStars->emplace_back(child->GetComponent<engine::ui::Image>());
        if (engine::Node* upper = child->GetChild(0))
            upperStars->emplace_back(upper->GetComponent<engine::ui::Image>());
    }
}

const std::vector<engine::Ref<engine::ui::Image>>& TechnoInfoStars::DownStars() {
    Collect();
    return *downStars;
}

const std::vector<engine::Ref<engine::ui::Image>>& TechnoInfoStars::UpperStars() {
    Collect();
    return *upperStars;
}

void TechnoInfoStars::Show(int32_t active, int32_t total, int32_t tankClass) {
    Collect();
    for (size_t i = 0; i < downStars->size(); ++i) {
        const auto& star = (*downStars)[i];
        SetShown(star, static_cast<int32_t>(i) < total);
        if (star) star->SetSprite(tankClass == 2 ? silverStar : tankClass == 1 ? bronzeStar : blackStar);
    }
    for (size_t i = 0; i < upperStars->size(); ++i) {
        // The marked star keeps the white sprite and colour that ShowStar gave it.
        if (static_cast<int32_t>(i) == additionStar->index) continue;
        const auto& star = (*upperStars)[i];
        const bool lit = static_cast<int32_t>(i) < active;
        SetShown(star, lit);
        if (!star || !lit) continue;
        // The lit sprite ranks one step above the dark one: gold over silver for class 2, silver
        // over bronze for class 1, bronze over black otherwise.
        star->SetSprite(tankClass == 2 ? goldStar : tankClass == 1 ? silverStar : bronzeStar);
        star->SetColor(engine::Color::White());
        if (wavingStar->index == static_cast<int32_t>(i)) wavingStar->index = -1;
    }
}

void TechnoInfoStars::ShowStar(int32_t index, const engine::Color& color, bool wave) {
    Collect();
    if (index < 0 || index >= static_cast<int32_t>(upperStars->size())) return;
    // Moving the mark from star 2 to star 3 ends a pulse on star 2.
    if (additionStar->index != index && wavingStar->index == additionStar->index) wavingStar->index = -1;
    const auto& star = (*upperStars)[index];
    if (star) {
        star->SetSprite(whiteStar);
        star->SetColor(color);
    }
    SetShown(star, true);
    wavingStar->index = wave ? index : (wavingStar->index == index ? -1 : wavingStar->index);
    additionStar->index = index;
}

void TechnoInfoStars::HideStar(int32_t index) {
    Collect();
    if (index < 0 || index >= static_cast<int32_t>(upperStars->size())) return;
    SetShown((*upperStars)[index], false);
    if (wavingStar->index == index) wavingStar->index = -1;
    additionStar->index = -1;
}
