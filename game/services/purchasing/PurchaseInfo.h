#pragma once

#include "game/services/purchasing/Reward.h"

#include <string>
#include <vector>

namespace Korvalde::Purchasing {

// One product of the catalogue: its identifiers, what it pays, and what the store said about it.
class PurchaseInfo {
public:
    // The game's identifier of the product; it also stands in for an empty store identifier.
    std::string Id;
    std::string GooglePlayId;
    std::string AppStoreId;
    std::string AmazonStoreId;
    std::vector<Reward> PurchaseReward;
    bool IsConsumable = true;
    bool IsNonConsumableBuyed = false;

    // From the store's product; they stay empty while the store is not started.
    std::string PriceString;
    std::string StoreTitle;
    bool IsLoadedFromStore = false;
    bool IsAvailableAtStore = false;
    std::string Receipt;

    // Buys the product through the purchaser, unless it is a non-consumable already bought.
    void Buy() const;

    const std::string& GetPlatformId() const { return GetGooglePlayId(); }
    const std::string& GetGooglePlayId() const { return GooglePlayId.empty() ? Id : GooglePlayId; }
    const std::string& GetAppStoreId() const { return AppStoreId.empty() ? Id : AppStoreId; }
    const std::string& GetAmazonStoreId() const { return AmazonStoreId.empty() ? Id : AmazonStoreId; }
};

}  // namespace Korvalde::Purchasing
