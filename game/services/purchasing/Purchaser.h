#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/common/Event.h"
#include "game/services/purchasing/IPurchaser.h"
#include "game/services/purchasing/IPurchasesInfoLoader.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Korvalde::Purchasing {

class Currency;

// The purchaser: buys a catalogue product by playing the vendor's rewarded video and grants it when the video
// was watched, with no payment. The platform's store path is here too, but nothing starts the store, so its
// callbacks never run in this build. One purchaser per process, kept across scene loads.
class Purchaser : public engine::Component, public IPurchaser {
public:
    // The vendor's placement of the videos that pay for products.
    static constexpr const char* RewardedPlacement = "REWARD_01";

    // Kept for the store path; nothing reads it.
    bool EnableLocalValidation = true;

    // The purchaser of the process: cached, else found in the scene, else a new object "Purchaser" kept across
    // scene loads.
    static IPurchaser* Instance();
    // The callbacks told a product identifier when it is bought and when the store fails to sell it.
    static void SetOnBuyAction(std::function<void(const std::string&)> onBuy,
                               std::function<void(const std::string&)> onFail);
    // The registered currency kind of that type name, or none.
    static Currency* CurrencyOf(std::string_view typeName);

    void Awake() override;

    void AddOnBuyedListener(BuyedListener listener) override { OnBuyedAction.AddListener(std::move(listener)); }
    void RemoveOnBuyedListener(const BuyedListener& listener) override { OnBuyedAction.RemoveListener(listener); }
    bool IsShopAvailable() const override { return isShopAvailable; }
    void BuyProductWithId(const std::string& productId) override;
    const std::vector<PurchaseInfo>& GetPurchasesInfo() const override;

    void OnInitialized(engine::PurchaseService& controller) override;
    void OnInitializeFailed(engine::InitializationFailureReason reason) override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& product) override;
    void OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason) override;

    // Grants a bought product: the identifier callback, the listeners, then each reward's currency kind.
    void OnPurchaseBuyed(PurchaseInfo& product);

    // The statics back at their start, for tests that build a new runtime.
    static void ResetForTests();

private:
    PurchaseInfo* Find(std::string_view productId);

    bool isShopAvailable = false;
    Event<const PurchaseInfo&> OnBuyedAction;

    static inline engine::Ref<Purchaser> instance;
    // Set only by the store's initialisation.
    static inline engine::PurchaseService* storeController = nullptr;
    static inline std::unique_ptr<IPurchasesInfoLoader> loader;
    static inline std::function<void(const std::string&)> onBuyed;
    static inline std::function<void(const std::string&)> onFailBuy;
};

}  // namespace Korvalde::Purchasing
