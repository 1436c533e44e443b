/*
 * The purchasing contract between two sides: game code that registers listeners and starts a
 * purchase, and the store, which reports back through the last four methods. BuyProductWithId
 * returns nothing, so its outcome has to arrive through a listener or a store callback.
 */
#pragma once

#include "engine/platform/PurchaseService.h"
#include "game/core/common/Delegate.h"

#include <string>
#include <vector>

namespace Korvalde::Purchasing {

class PurchaseInfo;

// The game's one way to buy a product, in slot order; the store's four callbacks come last.
class IPurchaser {
public:
    using BuyedListener = Korvalde::Delegate<const PurchaseInfo&>;

    virtual ~IPurchaser() = default;

    virtual void AddOnBuyedListener(BuyedListener listener) = 0;
    virtual void RemoveOnBuyedListener(const BuyedListener& listener) = 0;
    virtual bool IsShopAvailable() const = 0;
    virtual void BuyProductWithId(const std::string& productId) = 0;
    // Returned by reference, so an implementation must own the list and keep it alive for its
    // callers.
    virtual const std::vector<PurchaseInfo>& GetPurchasesInfo() const = 0;

    virtual void OnInitialized(engine::PurchaseService& controller) = 0;
    virtual void OnInitializeFailed(engine::InitializationFailureReason reason) = 0;
    // Unlike the other store callbacks, this one gives an answer back to its caller.
    virtual engine::PurchaseProcessingResult ProcessPurchase(const engine::Product& product) = 0;
    virtual void OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason) = 0;
};

}  // namespace Korvalde::Purchasing
