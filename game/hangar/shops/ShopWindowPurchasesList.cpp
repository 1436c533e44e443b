/*
 * Loads the pack catalogue into static storage and answers lookups by currency, type, name, ID or
 * position. The asset is first parsed into a temporary list object; Init then sorts its packs,
 * checks their IDs and moves them into Purchases. Until that has succeeded, the lookups find
 * nothing. The GetPurchases forms return copies, while At returns a pointer into Purchases that is
 * valid until the vector changes.
 */
#include "game/hangar/shops/ShopWindowPurchasesList.h"

#include "engine/core/Log.h"
#include "game/core/tables/AssetJson.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Kept in the order of the PurchaseType values: "Fuel" sits at index 2 and PurchaseType::Fuel is
// 2. A new type needs its name at the matching place and a larger array size.
constexpr std::array<std::string_view, 4> kTypeNames{"Money", "PremiumMoney", "Fuel", "PremiumAccaunt"};

// Buying takes the pack at the position of its ID, so anything else would grant another pack than the one tapped.
bool IdsArePositions(const std::vector<ShopWindowPurchases>& packs) {
    // Relies on the packs being sorted by ID. One pass then finds gaps, duplicates and negative
    // IDs: 0, 2 fails at position 1, and 0, 1, 1 fails at position 2. An empty list passes.
    for (size_t i = 0; i < packs.size(); ++i)
        if (packs[i].ID != static_cast<int32_t>(i)) return false;
    return true;
}

std::vector<ShopWindowPurchases> OfType(ShopWindowPurchases::PurchaseType type) {
    std::vector<ShopWindowPurchases> packs;
    // The scan follows Purchases, so the result keeps ascending ID order.
    for (const ShopWindowPurchases& pack : ShopWindowPurchasesList::Purchases)
        if (pack.Type == type) packs.push_back(pack);
    return packs;
}

}  // namespace

void from_json(const nlohmann::json& j, ShopWindowPurchases& pack) {
    pack.Name = j.value("Name", std::string());
    // A missing ID reads as 0. Two packs without one therefore collide, and the position check in
    // Init rejects the whole catalogue.
    pack.ID = j.value("ID", 0);
    pack.AdVideo = j.value("AdVideo", false);
    pack.Icon = AssetJson::Sprite(j, "Icon");
    pack.Type = AssetJson::Member(j, "Type", ShopWindowPurchases::PurchaseType::Money, [](std::string_view name) {
        return AssetJson::FromName<ShopWindowPurchases::PurchaseType>(name, kTypeNames);
    });
    pack.Value = j.value("Value", 0.0f);
    pack.AdTimes = j.value("AdTimes", 1);
    pack.Description = j.value("Description", std::vector<std::string>{});
}

void from_json(const nlohmann::json& j, ShopWindowPurchasesList& list) {
    list.purchases = j.value("purchases", std::vector<ShopWindowPurchases>{});
    list.silverSprite = AssetJson::Sprite(j, "silverSprite");
    list.goldSprite = AssetJson::Sprite(j, "goldSprite");
    list.expSprite = AssetJson::Sprite(j, "expSprite");
    list.fuelSprite = AssetJson::Sprite(j, "fuelSprite");
}

void ShopWindowPurchasesList::Init() {
    if (initialized) return;
    // Set before loading, so a failed load is not tried again by later calls.
    initialized = true;
    std::optional<ShopWindowPurchasesList> list = AssetJson::Load<ShopWindowPurchasesList>("ShopWindowPurchases");
    if (!list) return;
    std::vector<ShopWindowPurchases> packs = std::move(list->purchases);
    // Sorting first lets the asset list its packs in any order: IDs 2, 0, 1 become 0, 1, 2 and
    // pass the check below.
    std::stable_sort(packs.begin(), packs.end(),
                     [](const ShopWindowPurchases& a, const ShopWindowPurchases& b) { return a.ID < b.ID; });
    if (!IdsArePositions(packs)) {
        engine::Log::Error("ShopWindowPurchases: the pack IDs must be 0, 1, 2... without gaps; the shops stay empty");
        return;
    }
    Purchases = std::move(packs);
    // Premium time has no entry, so readers should use find and handle a miss, as the currency
    // shop does.
    ParamSprites = {
        {ShopWindowPurchases::PurchaseType::Money, list->silverSprite},
        {ShopWindowPurchases::PurchaseType::PremiumMoney, list->goldSprite},
        {ShopWindowPurchases::PurchaseType::Fuel, list->fuelSprite},
    };
}

std::vector<ShopWindowPurchases> ShopWindowPurchasesList::GetPurchases(PlayerInfo::Param rewardType) {
    switch (rewardType) {
        case PlayerInfo::Param::Money:
            return OfType(ShopWindowPurchases::PurchaseType::Money);
        case PlayerInfo::Param::PremiumMoney:
            return OfType(ShopWindowPurchases::PurchaseType::PremiumMoney);
        case PlayerInfo::Param::Fuel:
            return OfType(ShopWindowPurchases::PurchaseType::Fuel);
        default:
            return {};
    }
}

std::vector<ShopWindowPurchases> ShopWindowPurchasesList::GetPurchases(ShopWindowPurchases::PurchaseType purchaseType) {
    return OfType(purchaseType);
}

std::optional<ShopWindowPurchases> ShopWindowPurchasesList::GetPurchases(const std::string& name) {
    for (const ShopWindowPurchases& pack : Purchases)
        if (pack.Name == name) return pack;
    return std::nullopt;
}

// Searches by the ID field and copies the pack, where At indexes directly. After the check in
// Init, both reach the same pack for a valid number.
std::optional<ShopWindowPurchases> ShopWindowPurchasesList::GetPurchases(int32_t id) {
    for (const ShopWindowPurchases& pack : Purchases)
        if (pack.ID == id) return pack;
    return std::nullopt;
}

const ShopWindowPurchases* ShopWindowPurchasesList::At(int32_t num) {
    // With five packs, 0 to 4 are accepted, while -1 and 5 give null.
    if (num < 0 || static_cast<size_t>(num) >= Purchases.size()) return nullptr;
    return &Purchases[static_cast<size_t>(num)];
}

void ShopWindowPurchasesList::ResetForTests() {
    Purchases.clear();
    ParamSprites.clear();
    // Clearing the flag as well lets the next Init load the asset again.
    initialized = false;
}
