#pragma once

#include "engine/data/Resources.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One pack of the shops' catalogue: what it grants and what it costs, either watched videos or a store product.
struct ShopWindowPurchases {
    enum class PurchaseType : int32_t {
        Money = 0,
        PremiumMoney = 1,
        Fuel = 2,
        PremiumAccaunt = 3,
    };

    // Unique; also the store product's identifier.
    std::string Name;
    // The pack's position in the catalogue.
    int32_t ID = 0;
    // Earned with rewarded videos; otherwise bought through the purchaser.
    bool AdVideo = false;
    std::shared_ptr<const engine::Sprite> Icon;
    PurchaseType Type = PurchaseType::Money;
    // Silver, crystals or fuel units; hours for premium time.
    float Value = 0.0f;
    // Watched videos one grant of a video pack costs.
    int32_t AdTimes = 1;
    // Localisation keys of the description lines.
    std::vector<std::string> Description;
};

// Assets name the type by its member ("PremiumAccaunt") and the icon by its sprite.
void from_json(const nlohmann::json& j, ShopWindowPurchases& pack);
