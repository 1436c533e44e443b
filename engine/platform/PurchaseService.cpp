/*
 * Acts as an in-app store whose answers are driven from outside. Initialize keeps the wanted
 * products and the listener, and CompleteInitialization matches them against the entries given to
 * SetStoreProduct to build the catalogue. CompletePurchase and FailPurchase then look products up
 * in that catalogue and call the listener. Products must be set before initialization completes,
 * because the catalogue holds copies.
 */
#include "engine/platform/PurchaseService.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <memory>

namespace engine {

std::string_view InitializationFailureReasonName(InitializationFailureReason reason) {
    // Indexed by the enum's value without a range check, so the names must stay in the order of
    // the enumerators.
    static constexpr std::array<std::string_view, 3> kNames = {"PurchasingUnavailable", "NoProductsAvailable",
                                                               "AppNotKnown"};
    return kNames[static_cast<size_t>(reason)];
}

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
        "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown"};
    return kNames[static_cast<size_t>(reason)];
}

PurchaseService& PurchaseService::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<PurchaseService>()) return *s;
    return rt.AddService(std::make_unique<PurchaseService>());
}

void PurchaseService::Initialize(std::vector<ProductDefinition> products, StoreListener listener) {
    // Filling the gap here lets the lookups in store_ and Find rely on both ids being set.
    for (auto& p : products)
        if (p.storeSpecificId.empty()) p.storeSpecificId = p.id;
    requested_ = std::move(products);
    listener_ = std::move(listener);
    initializeRequested_ = true;
}

// The first match on either id wins. The pointer goes into catalogue_ and lasts only until
// CompleteInitialization rebuilds it.
Product* PurchaseService::Find(std::string_view id) {
    for (Product& p : catalogue_)
        if (p.definition.id == id || p.definition.storeSpecificId == id) return &p;
    return nullptr;
}

const Product* PurchaseService::WithId(std::string_view id) const {
    return const_cast<PurchaseService*>(this)->Find(id);
}

void PurchaseService::InitiatePurchase(std::string_view productId) {
    // The id is recorded as given, even when the catalogue does not hold it, and repeated requests
    // are kept.
    purchaseRequests_.emplace_back(productId);
    Log::Info("Purchase requested: " + std::string(productId));
}

void PurchaseService::ConfirmPendingPurchase(const Product& product) {
    // Removes every entry with this id, so one confirmation settles repeated pending purchases of
    // a product; an unknown id changes nothing.
    std::erase(pending_, product.definition.id);
}

void PurchaseService::SetStoreProduct(std::string id, ProductMetadata metadata, bool hasReceipt, std::string receipt) {
    store_[std::move(id)] = {std::move(metadata), hasReceipt, std::move(receipt)};
}

bool PurchaseService::CompleteInitialization() {
    if (!initializeRequested_) return false;
    // A repeated call rebuilds the catalogue, so receipts and transaction ids from
    // CompletePurchase are replaced by what store_ holds.
    catalogue_.clear();
    for (const ProductDefinition& d : requested_) {
        auto it = store_.find(d.storeSpecificId);
        if (it == store_.end()) it = store_.find(d.id);
        // Products the store does not know are left out rather than listed as unavailable.
        // Initialization succeeds even if none remain.
        if (it == store_.end()) continue;
        Product p;
        p.definition = d;
        p.metadata = it->second.metadata;
        p.availableToPurchase = true;
        p.hasReceipt = it->second.hasReceipt;
        p.receipt = it->second.receipt;
        catalogue_.push_back(std::move(p));
    }
    initialized_ = true;
    if (listener_.onInitialized) listener_.onInitialized();
    return true;
}

bool PurchaseService::FailInitialization(InitializationFailureReason reason) {
    if (!initializeRequested_) return false;
    // The request stays open, so CompleteInitialization can still succeed after a failure.
    if (listener_.onInitializeFailed) listener_.onInitializeFailed(reason);
    return true;
}

bool PurchaseService::CompletePurchase(std::string_view productId, std::string receipt) {
    Product* p = Find(productId);
    if (!p || !listener_.processPurchase) return false;
    p->hasReceipt = true;
    p->receipt = std::move(receipt);
    // The counter runs across all products and starts at "transaction-1".
    p->transactionId = "transaction-" + std::to_string(++transactions_);
    // The listener gets a copy, because a callback that completes initialization again would
    // rebuild catalogue_ and leave p dangling.
    Product copy = *p;
    if (listener_.processPurchase(copy) == PurchaseProcessingResult::Pending) pending_.push_back(copy.definition.id);
    return true;
}

bool PurchaseService::FailPurchase(std::string_view productId, PurchaseFailureReason reason) {
    Product* p = Find(productId);
    if (!p || !listener_.onPurchaseFailed) return false;
    Product copy = *p;
    listener_.onPurchaseFailed(copy, reason);
    return true;
}

}  // namespace engine
