#pragma once

#include "game/services/purchasing/PurchaseInfo.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

namespace Korvalde::Purchasing {

// A catalogue the game must not sell from: a product without an identifier, two products under one identifier,
// or a reward of an unknown kind or a negative amount.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The product catalogue, the data asset "PurchasesInfo": the products in catalogue order.
class PurchasesInfo {
public:
    static constexpr const char* AssetName = "PurchasesInfo";

    std::vector<PurchaseInfo> Purchases;

    // Reads and checks the asset's text; throws CatalogueError (or a JSON error) when it cannot be sold from.
    static PurchasesInfo FromJson(const nlohmann::json& json);
};

}  // namespace Korvalde::Purchasing
