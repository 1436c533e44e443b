/*
 * Fills one pack element of the premium shop and hands its press back to the shop. Init has to run
 * before Show, because Show dims through the canvas group that Init finds or adds, and Buy does
 * nothing without the window that Init stores. Show also keeps the pack's id and lock for Buy to
 * read later.
 */
#include "game/hangar/shops/PremiumShopItemField.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/hangar/shops/PremiumShopWindow.h"
#include "game/interface/AnimatedButton.h"

ENGINE_REGISTER_COMPONENT(PremiumShopItemField)

namespace {

constexpr float kLockedAlpha = 0.6f;

}  // namespace

PremiumShopItemField::PremiumShopItemField(const PremiumShopItemField&) = default;

void PremiumShopItemField::Init(PremiumShopWindow* window) {
    shopWindow.Reset(window);
    auto* group = GetNode()->GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = GetNode()->AddComponent<engine::ui::CanvasGroup>();
    canvasGroup.Reset(group);
}

void PremiumShopItemField::Show(int32_t packID, const std::string& /*value*/, const std::string& name,
                                const std::vector<std::string>& description, std::shared_ptr<const engine::Sprite> icon,
                                const std::string& price, int32_t adTimes, bool isLocked) {
    locked = isLocked;
    id = packID;
    if (priceText) {
        if (price.empty() || price == "0")
            priceText->SetText(std::to_string(adTimes) + " " + engine::text::ToUpper(Localizator::s("video")));
        else
            priceText->SetText(price);
    }
    if (nameText) nameText->SetText(engine::text::ToUpper(Localizator::s(name)));
    // Goes over the text slots, not the description: with three slots and two lines the third slot
    // is hidden, and lines beyond the last slot are dropped.
    for (size_t j = 0; j < descriptionText.size(); ++j) {
        engine::ui::Text* line = descriptionText[j].Get();
        if (!line) continue;
        line->GetNode()->SetActive(j < description.size());
        if (j < description.size()) line->SetText(engine::text::ToUpper(Localizator::s(description[j])));
    }
    if (image) image->SetSprite(std::move(icon));
    if (canvasGroup) canvasGroup->SetAlpha(locked ? kLockedAlpha : 1.0f);
    if (button) button->interactable(!locked);
    if (selfButton) selfButton->interactable(!locked);
}

void PremiumShopItemField::Buy() {
    // The lock is tested here as well as on the buttons, so a call that does not come from them
    // cannot buy a locked pack.
    if (!locked && shopWindow) shopWindow->Buy(id);
}
