#pragma once

#include <nlohmann/json.hpp>

#include <optional>

// The weapon table, the data asset "WeaponList". For now only the start-up's Init exists; the weapons themselves
// come with the battle.
class WeaponList {
public:
    // Loads the table once; a missing asset leaves it empty.
    static void Init();
    static bool Initialized() { return _instance.has_value(); }

    static void ResetForTests() { _instance.reset(); }

private:
    static inline std::optional<nlohmann::json> _instance;
};
