#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/player/Price.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
class AnimatedButton;

// Covers a missing amount of silver with crystals: a confirmation with the crystal price; on confirmation the
// crystals are spent and the caller finishes its own purchase. Without the crystals it hands over to the currency
// shop's crystal tab. Nothing in the game opens it yet.
class MoneyExchangeWindow : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/MoneyExchangeWindow";

    engine::Ref<engine::ui::Text> HeadText;
    engine::Ref<engine::ui::Text> Message;
    engine::Ref<AnimatedButton> ConfirmButton;
    engine::Ref<engine::ui::Text> ConfirmButtonText;
    engine::Ref<engine::ui::Text> PriceText;
    engine::Ref<engine::ui::Text> PriceQuest;
    engine::Ref<engine::ui::Image> PriceIcon;

    MoneyExchangeWindow() = default;
    MoneyExchangeWindow(const MoneyExchangeWindow& other);

    // Opens the window (made when missing) over the missing `price`.
    static void Show(const std::string& title, const std::string& message, const Price& price,
                     std::function<void()> onBuy, std::function<void()> onEnoughtMoney);
    // The same with the "no_money_message" title and the "BuyFor" message.
    static void Show(const Price& price, std::function<void()> onBuy, std::function<void()> onEnoughtMoney);
    static void HideStatic();
    // The crystals that cover a missing price: one per 500 silver, at least one.
    static int32_t CrystalCost(const Price& price);

    // The confirm button.
    void Buy();
    // The fades, on real time.
    void Show();
    void Hide();
    bool isActive() const { return *active; }

    // Run when a fade-in or fade-out ends.
    engine::RunTimeState<std::function<void()>> OnShow;
    engine::RunTimeState<std::function<void()>> OnHide;

    static MoneyExchangeWindow* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static MoneyExchangeWindow* Window();

    engine::RunTimeState<engine::Tween> fade;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::RunTimeState<Price> price;
    engine::RunTimeState<std::function<void()>> onBuy;
    engine::RunTimeState<std::function<void()>> onEnoughtMoney;
    engine::RunTimeState<bool> active;

    static inline engine::Ref<MoneyExchangeWindow> instance;
};
