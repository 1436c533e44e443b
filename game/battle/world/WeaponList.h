#pragma once

#include "game/battle/world/Weapon.h"

#include <nlohmann/json.hpp>

#include <optional>

// The weapon table, the data asset "WeaponList". For now only the start-up's Init and the place look-up exist; the
// weapons themselves come with the battle.
class WeaponList {
public:
    // Loads the table once; a missing asset leaves it empty.
    static void Init();
    static bool Initialized() { return _instance.has_value(); }

    // The mount place of a weapon kind: the table's "Place" of that "Type" when it holds one, otherwise the place
    // the kind is built for (machine guns and the laser on the machine-gun place, the actions on the action place,
    // every gun else on the special place).
    static Weapon::WeaponPlace WeaponPlace(Weapon::WeaponType type);

    static void ResetForTests() { _instance.reset(); }

private:
    static inline std::optional<nlohmann::json> _instance;
};
