#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"

#include <memory>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

struct TankParams;
class TankShopWindow;

// The tank shop's panel of the selected tank: its name and description, and what the player can do with it (buy,
// drive, or nothing yet and why).
class TankShopInfo : public engine::Component {
public:
    engine::Ref<engine::ui::Text> Name;
    engine::Ref<engine::ui::Text> Description;
    engine::Ref<engine::ui::Text> ActionText;
    engine::Ref<engine::ui::Text> RequestText;
    engine::Ref<engine::ui::Text> RequestText2;
    engine::Ref<engine::ui::Text> BuyPrice;
    engine::Ref<engine::Node> BuyButton;
    engine::Ref<engine::Node> EquipButton;
    engine::Ref<engine::ui::Image> BuyCoinIcon;
    engine::Ref<engine::ui::Image> LockIcon;
    std::shared_ptr<const engine::Sprite> Money;
    std::shared_ptr<const engine::Sprite> Crystal;

    // The screen that owns the panel.
    static inline engine::Ref<TankShopWindow> ShopWindow;

    void Show(const TankParams& tank);
    // Pays for the tank on the panel, records and saves it, then drives it; without the money, the way to get it.
    void Buy();
    // Makes the tank on the panel the current tank (saved with the next save of the player state).
    void Equip();

    const TankParams* GetTankParams() const { return *tankParams; }

private:
    void ShowRequest(bool shown);

    engine::RunTimeState<const TankParams*> tankParams;
};
