/*
 * Offers to pay a silver price in crystals. The static Show stores the price and callbacks in the
 * one window, fills its texts and fades it in; Buy works out the cost again from the stored price,
 * takes the crystals or reports that they are short, and then fades the window out. Both fades
 * share one handle, so each kills the one before it, and the node is switched off only when a
 * fade-out completes.
 */
#include "game/hangar/shops/MoneyExchangeWindow.h"

#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FindOrCreateWindow.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/hangar/shops/ShopWindow.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ScreenController.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(MoneyExchangeWindow)

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr float kCrystalsPerSilver = 0.002f;

}  // namespace

MoneyExchangeWindow::MoneyExchangeWindow(const MoneyExchangeWindow&) = default;

void MoneyExchangeWindow::Awake() {
    // A node outside any scene is left alone and does not register itself as the window.
    if (!GetNode()->GetScene()) return;
    instance.Reset(this);
    auto* group = GetNode()->GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = GetNode()->AddComponent<engine::ui::CanvasGroup>();
    canvasGroup.Reset(group);
    // Starts transparent and switched off, so the first Show fades in from 0.
    group->SetAlpha(0.0f);
    active = false;
    GetNode()->SetActive(false);
}

void MoneyExchangeWindow::OnDestroy() {
    if (instance == this) instance.Reset();
}

MoneyExchangeWindow* MoneyExchangeWindow::Window() {
    return FindOrCreateWindow(instance, TemplateName, "MoneyExchangeWindow");
}

int32_t MoneyExchangeWindow::CrystalCost(const Price& price) {
    // The cast drops the fraction: 5000 silver costs 10 crystals and 1400 costs 2, not 2.8. A
    // price of 300 gives 0 and is raised to 1, so a small price is not free.
    auto cost = static_cast<int32_t>(price.Value * kCrystalsPerSilver);
    if (cost <= 0) cost += 1;
    return cost;
}

void MoneyExchangeWindow::Show(const std::string& title, const std::string& message, const Price& price,
                               std::function<void()> onBuy, std::function<void()> onEnoughtMoney) {
    MoneyExchangeWindow* window = Window();
    if (!window) return;
    window->price = price;
    // Each call replaces both callbacks, so an empty one also clears what an earlier offer left.
    window->onBuy = std::move(onBuy);
    window->onEnoughtMoney = std::move(onEnoughtMoney);
    if (window->HeadText) window->HeadText->SetText(title);
    if (window->Message) window->Message->SetText(message);
    if (window->PriceText) window->PriceText->SetText(std::to_string(CrystalCost(price)));
    window->Show();
}

void MoneyExchangeWindow::Show(const Price& price, std::function<void()> onBuy, std::function<void()> onEnoughtMoney) {
    Show(Localizator::s("no_money_message"), Localizator::s("BuyFor"), price, std::move(onBuy),
         std::move(onEnoughtMoney));
}

void MoneyExchangeWindow::HideStatic() {
    // Reads `instance` directly, since Window() could create a window just to hide it.
    if (MoneyExchangeWindow* window = instance.Get()) window->Hide();
}

void MoneyExchangeWindow::Buy() {
    // The same calculation filled PriceText, so the amount charged is the amount shown.
    const int32_t cost = CrystalCost(*price);
    const auto crystals = static_cast<float>(cost);
    if (PlayerInfo::Check(PlayerInfo::Param::PremiumMoney, crystals)) {
        // The crystals are taken before the callback runs, so it already sees the reduced balance.
        PlayerInfo::Add(PlayerInfo::Param::PremiumMoney, -crystals);
        if (*onBuy) (*onBuy)();
    } else if (*onEnoughtMoney) {
        (*onEnoughtMoney)();
    } else {
        Korvalde::UI::ScreenController::Show<ShopWindow>({ShopWindow::ShopType::Gold});
    }
    // The window closes on all three paths, after any callback has returned.
    Hide();
}

void MoneyExchangeWindow::Show() {
    GetNode()->SetActive(true);
    // A fade-out still running would otherwise end by switching off the node that was just
    // switched on.
    fade->Kill();
    active = true;
    // The fade may outlast the window, so the callback holds a reference it can test instead of a
    // bare `this`. Real time keeps the fade independent of the game's time scale.
    const engine::Ref<MoneyExchangeWindow> self(this);
    *fade = engine::UiTweens::Fade(canvasGroup.Get(), 1.0f, kFadeSeconds)
                .SetUpdateMode(engine::UpdateMode::RealTime)
                .OnComplete([self] {
                    if (self && *self->OnShow) (*self->OnShow)();
                });
}

void MoneyExchangeWindow::Hide() {
    fade->Kill();
    // Cleared at once, while the node stays on for the 0.3 seconds of the fade.
    active = false;
    const engine::Ref<MoneyExchangeWindow> self(this);
    *fade = engine::UiTweens::Fade(canvasGroup.Get(), 0.0f, kFadeSeconds)
                .SetUpdateMode(engine::UpdateMode::RealTime)
                .OnComplete([self] {
                    if (!self) return;
                    // Called while the node is still active, and only if the fade runs to its end.
                    if (*self->OnHide) (*self->OnHide)();
                    self->GetNode()->SetActive(false);
                });
}
