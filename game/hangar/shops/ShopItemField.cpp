/*
 * Displays one pack of the currency shop and tells the shop window when it is used. Show keeps the
 * pack number, which both ways back to the window pass on: Buy from the button, and ClickField
 * from a tap on the element. Both do nothing until Init has stored the window.
 */
#include "game/hangar/shops/ShopItemField.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/hangar/shops/ShopWindow.h"

#include <glm/geometric.hpp>

ENGINE_REGISTER_COMPONENT(ShopItemField)

namespace {

// A release this far from its press (screen pixels) was a drag of the list, not a tap on the pack.
constexpr float kClickSlop = 5.0f;

}  // namespace

void ShopItemField::Init(ShopWindow* window) {
    shopWindow.Reset(window);
}

void ShopItemField::Show(int32_t packNum, const std::string& rewardValue,
                         std::shared_ptr<const engine::Sprite> rewardIcon, std::shared_ptr<const engine::Sprite> image,
                         const std::string& price, int32_t adTimes, std::shared_ptr<const engine::Sprite> light,
                         float scale) {
    num = packNum;
    const bool video = price.empty() || price == "0";
    if (AdIcon) AdIcon->SetActive(video);
    if (PriceText) {
        // A video pack with three videos left shows the number and the word; with one left, or a
        // count of zero or below, it shows "free".
        if (!video)
            PriceText->SetText(price);
        else if (adTimes <= 1)
            PriceText->SetText(engine::text::ToUpper(Localizator::s("free")));
        else
            PriceText->SetText(std::to_string(adTimes) + " " + engine::text::ToUpper(Localizator::s("videos")));
    }
    if (RewardText) RewardText->SetText(rewardValue);
    if (RewardIcon) RewardIcon->SetSprite(std::move(rewardIcon));
    if (Image) {
        Image->SetSprite(std::move(image));
        Image->GetNode()->SetLocalScale(engine::Vector3(scale));
    }
    if (Light) {
        // Tested before the move on the next line, which leaves `light` empty. A pack without a
        // glow hides the node.
        Light->GetNode()->SetActive(light != nullptr);
        Light->SetSprite(std::move(light));
        Light->GetNode()->SetLocalScale(engine::Vector3(scale));
    }
}

void ShopItemField::Buy() {
    if (shopWindow) shopWindow->Buy(num);
}

void ShopItemField::OnPointerDown(engine::ui::PointerEventData& eventData) {
    pressPosition = eventData.position;
}

void ShopItemField::OnPointerUp(engine::ui::PointerEventData& eventData) {
    // The distance must stay below the limit: a press at (100, 100) released at (103, 104) is
    // exactly 5 away and counts as a drag.
    if (glm::distance(pressPosition, eventData.position) < kClickSlop && shopWindow) shopWindow->ClickField(num);
}
