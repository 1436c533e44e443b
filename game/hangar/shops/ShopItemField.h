#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"
#include "engine/ui/PointerHandlers.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ShopWindow;

// One pack of the currency shop: amount, currency icon, picture with its glow, and the videos still to watch.
class ShopItemField : public engine::Component,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler {
public:
    engine::Ref<engine::ui::Text> RewardText;
    engine::Ref<engine::ui::Image> RewardIcon;
    engine::Ref<engine::ui::Image> Image;
    engine::Ref<engine::ui::Text> PriceText;
    // The video mark beside the price.
    engine::Ref<engine::Node> AdIcon;
    engine::Ref<engine::ui::Image> Light;

    void Init(ShopWindow* shopWindow);
    // An empty or "0" price is a video pack's: the videos left, or "free" with one (or none) left.
    void Show(int32_t num, const std::string& rewardValue, std::shared_ptr<const engine::Sprite> rewardIcon,
              std::shared_ptr<const engine::Sprite> image, const std::string& price, int32_t adTimes,
              std::shared_ptr<const engine::Sprite> light, float scale);
    // The element's buy button.
    void Buy();

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

    int32_t Num() const { return num; }

private:
    engine::Ref<ShopWindow> shopWindow;
    int32_t num = 0;
    engine::Vector2 pressPosition{0, 0};
};
