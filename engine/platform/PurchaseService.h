#pragma once

#include "engine/core/Runtime.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
// The game's answer to a purchase: Pending keeps it open until ConfirmPendingPurchase.
enum class PurchaseProcessingResult { Complete, Pending };

std::string_view InitializationFailureReasonName(InitializationFailureReason reason);
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;  // empty: the id
    ProductType type = ProductType::Consumable;
};

// What the store says about a product, in the player's language and currency.
struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionId;
};

// The game's side of the store, called back on the main thread.
struct StoreListener {
    std::function<void()> onInitialized;
    std::function<void(InitializationFailureReason)> onInitializeFailed;
    std::function<PurchaseProcessingResult(const Product&)> processPurchase;
    std::function<void(const Product&, PurchaseFailureReason)> onPurchaseFailed;
};

// The platform's in-app store, headless: it records what the game asks and never answers by itself. Tests (or a
// setting) say which products the store knows and then drive each answer; until then no callback runs.
class PurchaseService : public EngineService {
public:
    static PurchaseService& Get();

    // ---- the game's side ----
    // Asks the store for these products. The answer comes only from CompleteInitialization or FailInitialization.
    void Initialize(std::vector<ProductDefinition> products, StoreListener listener);
    bool InitializeRequested() const { return initializeRequested_; }
    bool IsInitialized() const { return initialized_; }
    // After initialisation: the requested products the store knows, in request order. Before: empty.
    const std::vector<Product>& Products() const { return catalogue_; }
    // None when the catalogue does not hold the id (or the store-specific id).
    const Product* WithId(std::string_view id) const;
    // Recorded; answered only by CompletePurchase or FailPurchase.
    void InitiatePurchase(std::string_view productId);
    const std::vector<std::string>& PurchaseRequests() const { return purchaseRequests_; }
    void ConfirmPendingPurchase(const Product& product);
    // Purchases the game answered Pending and has not confirmed.
    const std::vector<std::string>& PendingPurchases() const { return pending_; }

    // ---- what the store knows, and its answers ----
    void SetStoreProduct(std::string id, ProductMetadata metadata, bool hasReceipt = false, std::string receipt = {});
    // The store answers the initialisation; false when none was asked for.
    bool CompleteInitialization();
    bool FailInitialization(InitializationFailureReason reason);
    // The store reports a purchase of a catalogue product (asked for or not, as a restore does); false when the
    // catalogue does not hold it or no one listens.
    bool CompletePurchase(std::string_view productId, std::string receipt = "receipt");
    bool FailPurchase(std::string_view productId, PurchaseFailureReason reason);

private:
    Product* Find(std::string_view id);

    struct StoreEntry {
        ProductMetadata metadata;
        bool hasReceipt = false;
        std::string receipt;
    };
    std::map<std::string, StoreEntry, std::less<>> store_;
    std::vector<ProductDefinition> requested_;
    StoreListener listener_;
    bool initializeRequested_ = false;
    bool initialized_ = false;
    std::vector<Product> catalogue_;
    std::vector<std::string> purchaseRequests_;
    std::vector<std::string> pending_;
    int transactions_ = 0;
};

}  // namespace engine
