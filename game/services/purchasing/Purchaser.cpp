/*
 * Turns a product identifier into granted rewards by two routes that meet in OnPurchaseBuyed: a
 * video that reports a reward, and the store's callbacks. The catalogue behind both belongs to a
 * static loader which Awake creates, so lookups find nothing before the first Awake. The video
 * route looks the product up before the video and again in its callback. The buy and fail
 * callbacks are static and outlast any one component, while the listeners of OnBuyedAction belong
 * to the instance.
 */
#include "game/services/purchasing/Purchaser.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/AdvertisingService.h"
#include "game/services/IKorvalde.h"
#include "game/services/KorvaldeLocator.h"
#include "game/services/purchasing/CurrencyExample.h"
#include "game/services/purchasing/PurchasesInfo.h"
#include "game/services/purchasing/PurchasesLoader.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(Korvalde::Purchasing::Purchaser)

namespace Korvalde::Purchasing {

namespace {

// One instance of every currency kind, in declaration order.
const std::vector<std::unique_ptr<Currency>>& CurrencyRegistry() {
    // Built on the first call and never changed afterwards, so the raw pointers CurrencyOf hands
    // out stay valid.
    static const std::vector<std::unique_ptr<Currency>> registry = [] {
        std::vector<std::unique_ptr<Currency>> kinds;
        kinds.push_back(std::make_unique<CurrencyExample>());
        return kinds;
    }();
    return registry;
}

}  // namespace

IPurchaser* Purchaser::Instance() {
    // This method never fills the cache itself; Awake does, once the component runs.
    if (Purchaser* cached = instance.Get()) return cached;
    if (Purchaser* found = engine::FindObjectOfType<Purchaser>(true)) return found;
    engine::Node* node = engine::Node::Create("Purchaser");
    return node->AddComponent<Purchaser>();
}

void Purchaser::SetOnBuyAction(std::function<void(const std::string&)> onBuy,
                               std::function<void(const std::string&)> onFail) {
    onBuyed = std::move(onBuy);
    onFailBuy = std::move(onFail);
}

// The catalogue reader asks this too, so a reward of an unregistered kind gets the whole catalogue
// refused, not just that reward.
Currency* Purchaser::CurrencyOf(std::string_view typeName) {
    for (const auto& kind : CurrencyRegistry())
        if (typeName == kind->TypeName()) return kind.get();
    return nullptr;
}

void Purchaser::Awake() {
    // A second purchaser removes itself before it touches the shared state, so the first keeps its
    // role.
    if (Purchaser* other = instance.Get(); other && other != this) {
        engine::Destroy(this);
        return;
    }
    instance.Reset(this);
    engine::KeepAcrossLoads(GetNode());
    isShopAvailable = false;
    // The loader is static, so a later purchaser finds it in place and goes on with the same
    // catalogue, including its bought marks.
    if (!storeController && !loader) {
        loader = std::make_unique<PurchasesLoader>();
        // Starting the store would go here; the store is never started in this build.
        loader->Load([] {});
    }
}

const std::vector<PurchaseInfo>& Purchaser::GetPurchasesInfo() const {
    // Gives the returned reference something to point at while there is no loader.
    static const std::vector<PurchaseInfo> none;
    return loader ? loader->GetPurchasesInfo().Purchases : none;
}

// The result points into the catalogue itself, so marks set through it last; it must not be kept
// across a change to the Purchases vector.
PurchaseInfo* Purchaser::Find(std::string_view productId) {
    if (!loader) return nullptr;
    for (PurchaseInfo& product : loader->GetPurchasesInfo().Purchases)
        if (product.Id == productId) return &product;
    return nullptr;
}

void Purchaser::BuyProductWithId(const std::string& productId) {
    if (!Find(productId)) return;
    // The component may be gone when the video ends, so the callback holds a Ref and a copy of the
    // identifier instead of this and a product pointer.
    const engine::Ref<Purchaser> self(this);
    engine::AdvertisingService::Get().ShowRewardedVideo(
        RewardedPlacement,
        [self, productId](bool rewarded) {
            Purchaser* purchaser = self.Get();
            if (!rewarded || !purchaser) return;
            if (PurchaseInfo* product = purchaser->Find(productId)) purchaser->OnPurchaseBuyed(*product);
        },
        [] { engine::Log::Info("User skip"); });
}

void Purchaser::OnPurchaseBuyed(PurchaseInfo& product) {
    engine::Log::Info("Succesfull buyed " + product.Id);
    // Marked before the callbacks run, so one that calls Buy on the catalogue's product again is
    // already turned away.
    if (!product.IsConsumable) product.IsNonConsumableBuyed = true;
    // The callbacks may change the catalogue's product; what it pays is read now.
    const std::string id = product.Id;
    const std::vector<Reward> rewards = product.PurchaseReward;
    if (onBuyed) onBuyed(id);
    // A throwing listener is logged and does not cost the player the rewards below.
    try {
        OnBuyedAction.Invoke(product);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Unable to call onBuyed: ") + e.what());
    }
    for (const Reward& reward : rewards) {
        Currency* kind = CurrencyOf(reward.RewardCurrency);
        if (!kind) continue;
        // Each reward is guarded on its own: with rewards of 100 and 50, a failure while adding
        // the 100 still lets the 50 through.
        try {
            kind->OnAddValue(reward.Amount);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Unable to add currency: ") + e.what());
        }
    }
}

// ---- the store path: runs only once the platform's store has been started ----

void Purchaser::OnInitialized(engine::PurchaseService& controller) {
    storeController = &controller;
    if (!loader) return;
    // The first product the store does not know ends the walk; those before it keep the store data
    // they were given.
    for (PurchaseInfo& product : loader->GetPurchasesInfo().Purchases) {
        const engine::Product* stored = controller.WithId(product.Id);
        if (!stored) {
            engine::Log::Error("Unable to load in-apps purchase: " + product.Id);
            isShopAvailable = false;
            return;
        }
        product.IsLoadedFromStore = true;
        product.PriceString = stored->metadata.localizedPriceString;
        product.StoreTitle = stored->metadata.localizedTitle;
        product.IsAvailableAtStore = stored->availableToPurchase;
        // A receipt counts only for a non-consumable; a consumable with a receipt stays unmarked
        // and can be bought again.
        product.IsNonConsumableBuyed = !product.IsConsumable && stored->hasReceipt;
        product.Receipt = stored->receipt;
        if (product.IsNonConsumableBuyed) {
            try {
                OnPurchaseBuyed(product);
            } catch (const std::exception& e) {
                engine::Log::Error(e.what());
            }
        }
    }
    // Reached only when the store knew every product in the catalogue.
    isShopAvailable = true;
}

void Purchaser::OnInitializeFailed(engine::InitializationFailureReason reason) {
    isShopAvailable = false;
    engine::Log::Error("Unable to load in-apps purchasings: " +
                       std::string(engine::InitializationFailureReasonName(reason)));
}

engine::PurchaseProcessingResult Purchaser::ProcessPurchase(const engine::Product& product) {
    try {
        // Sent before the lookup, so the event also goes out for a product the catalogue does not
        // hold.
        KorvaldeLocator::getPlugin()->SendEvent("inapp_purchased", product.receipt);
        if (PurchaseInfo* bought = Find(product.definition.id))
            OnPurchaseBuyed(*bought);
        else
            engine::Log::Error("Product " + product.definition.id + " not found in config!");
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        // An exception from the event or the grant answers Pending; Complete is returned only when
        // both got through.
        return engine::PurchaseProcessingResult::Pending;
    }
    return engine::PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason) {
    // The store's own identifier wins when there is one, so onFailBuy can receive a different text
    // from the catalogue Id that onBuyed gets for the same product.
    const std::string& storeId =
        product.definition.storeSpecificId.empty() ? product.definition.id : product.definition.storeSpecificId;
    engine::Log::Info("OnPurchaseFailed: FAIL. Product: '" + storeId +
                      "', PurchaseFailureReason: " + std::string(engine::PurchaseFailureReasonName(reason)));
    if (onFailBuy) onFailBuy(storeId);
}

void Purchaser::ResetForTests() {
    instance.Reset();
    storeController = nullptr;
    loader.reset();
    onBuyed = nullptr;
    onFailBuy = nullptr;
}

}  // namespace Korvalde::Purchasing
