#pragma once

#include <nlohmann/json.hpp>

#include <optional>

// The shop's pack table, the data asset "ShopWindowPurchasesList". For now only the start-up's Init exists; the
// packs themselves come with the shop.
class ShopWindowPurchasesList {
public:
    // Loads the table once; a missing asset leaves it empty.
    static void Init();
    static bool Initialized() { return _instance.has_value(); }

    static void ResetForTests() { _instance.reset(); }

private:
    static inline std::optional<nlohmann::json> _instance;
};
