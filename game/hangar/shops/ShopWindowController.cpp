/*
 * Shows whether the store is ready and what it offers, with a running log underneath. Awake
 * publishes the component through the static instance, hooks the log function and the purchase
 * listener, and starts a routine that polls the store. Once the store is available, the routine
 * swaps the loading text for the main window and writes the product list. OnDestroy undoes the
 * hooks.
 */
#include "game/hangar/shops/ShopWindowController.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/services/purchasing/CurrencyExample.h"
#include "game/services/purchasing/PurchaseInfo.h"

ENGINE_REGISTER_COMPONENT(ShopWindowController)

namespace {

constexpr float kStoreCheckSeconds = 0.5f;

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

std::string ShopWindowController::PurchasesText() {
    std::string text = "Purchases loaded:";
    for (const auto& product : Korvalde::Purchasing::Purchaser::Instance()->GetPurchasesInfo()) {
        text += "\n" + product.StoreTitle + " / " + product.PriceString + " / ";
        // Just the first reward is printed, its amount and currency joined without a space. A
        // product without rewards ends its line after the second slash.
        if (!product.PurchaseReward.empty()) {
            const auto& reward = product.PurchaseReward.front();
            text += std::to_string(reward.Amount) + reward.RewardCurrency;
        }
    }
    return text;
}

void ShopWindowController::Awake() {
    // Outside a scene nothing is registered, and the instance check in OnDestroy then leaves the
    // hooks alone as well.
    if (!GetNode()->GetScene()) return;
    instance.Reset(this);
    Korvalde::Purchasing::CurrencyExample::appendToShopLog = &ShopWindowController::AppendToLog;
    *listener = Korvalde::Purchasing::IPurchaser::BuyedListener([](const Korvalde::Purchasing::PurchaseInfo& product) {
        engine::Log::Info("Called callback for " + product.Id);
    });
    Korvalde::Purchasing::IPurchaser* service = Korvalde::Purchasing::Purchaser::Instance();
    purchaser.Reset(dynamic_cast<Korvalde::Purchasing::Purchaser*>(service));
    service->AddOnBuyedListener(*listener);
    StartRoutine(WaitForStore());
}

void ShopWindowController::OnDestroy() {
    // Only the component that is the current instance may clear the shared hook.
    if (instance != this) return;
    instance.Reset();
    Korvalde::Purchasing::CurrencyExample::appendToShopLog = nullptr;
    if (purchaser) purchaser->RemoveOnBuyedListener(*listener);
}

void ShopWindowController::AppendToLog(const std::string& line) {
    // The hook is a plain function pointer, so the screen is found through instance. A line is
    // dropped when there is no screen or no Logger.
    ShopWindowController* screen = instance.Get();
    if (screen && screen->Logger) screen->Logger->SetText(screen->Logger->GetText() + "\n" + line);
}

engine::Routine ShopWindowController::WaitForStore() {
    SetActive(LoadingText, true);
    SetActive(MainWindow, false);
    while (!Korvalde::Purchasing::Purchaser::Instance()->IsShopAvailable())
        co_await engine::WaitSeconds(kStoreCheckSeconds);
    SetActive(LoadingText, false);
    SetActive(MainWindow, true);
    // Replaces the whole text, so lines appended from now on follow the product list.
    if (Logger) Logger->SetText(PurchasesText());
}
