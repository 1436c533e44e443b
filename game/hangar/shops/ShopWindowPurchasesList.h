#pragma once

#include "engine/data/Resources.h"
#include "game/core/player/PlayerInfo.h"
#include "game/hangar/shops/ShopWindowPurchases.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The packs of the currency and premium shops, the data asset "ShopWindowPurchases", loaded once at start-up. A
// pack's ID is its position in Purchases: the shops hand IDs to their buy operation, which takes the pack there.
class ShopWindowPurchasesList {
public:
    // The packs as authored.
    std::vector<ShopWindowPurchases> purchases;
    std::shared_ptr<const engine::Sprite> silverSprite;
    std::shared_ptr<const engine::Sprite> goldSprite;
    std::shared_ptr<const engine::Sprite> expSprite;
    std::shared_ptr<const engine::Sprite> fuelSprite;

    // By ID, ascending.
    static inline std::vector<ShopWindowPurchases> Purchases;
    // The icon beside a pack's amount, for the three currency kinds.
    static inline std::map<ShopWindowPurchases::PurchaseType, std::shared_ptr<const engine::Sprite>> ParamSprites;

    // Loads the catalogue once. An asset that is missing, unreadable or whose IDs are not 0, 1, 2... without gaps
    // leaves the shops empty (logged), since every buy would take the wrong pack.
    static void Init();
    static bool Initialized() { return initialized; }

    // The packs of that currency kind in Purchases order; none for experience, medals and any other value.
    static std::vector<ShopWindowPurchases> GetPurchases(PlayerInfo::Param rewardType);
    static std::vector<ShopWindowPurchases> GetPurchases(ShopWindowPurchases::PurchaseType purchaseType);
    static std::optional<ShopWindowPurchases> GetPurchases(const std::string& name);
    static std::optional<ShopWindowPurchases> GetPurchases(int32_t id);
    static int32_t PurchasesCount() { return static_cast<int32_t>(Purchases.size()); }
    static const std::vector<ShopWindowPurchases>& PurchasesList() { return Purchases; }
    // The pack at that position, or none.
    static const ShopWindowPurchases* At(int32_t num);

    static void ResetForTests();

private:
    static inline bool initialized = false;
};

void from_json(const nlohmann::json& j, ShopWindowPurchasesList& list);
