#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
class AnimatedButton;
class PremiumShopWindow;

// One pack of the premium shop: title, description lines, picture and price; a locked pack is dimmed and cannot
// be pressed.
class PremiumShopItemField : public engine::Component {
public:
    engine::Ref<engine::ui::Text> nameText;
    // One per description line.
    std::vector<engine::Ref<engine::ui::Text>> descriptionText;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<AnimatedButton> button;
    engine::Ref<AnimatedButton> selfButton;

    PremiumShopItemField() = default;
    PremiumShopItemField(const PremiumShopItemField& other);

    void Init(PremiumShopWindow* shopWindow);
    // An empty or "0" price is a video pack's: the videos left. `value` is not shown.
    void Show(int32_t id, const std::string& value, const std::string& name,
              const std::vector<std::string>& description, std::shared_ptr<const engine::Sprite> icon,
              const std::string& price, int32_t adTimes, bool locked);
    void Buy();

    int32_t Id() const { return id; }
    bool Locked() const { return locked; }

private:
    engine::Ref<PremiumShopWindow> shopWindow;
    int32_t id = 0;
    bool locked = false;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
};
