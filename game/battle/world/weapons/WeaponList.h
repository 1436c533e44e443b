#pragma once

#include "game/battle/world/weapons/Weapon.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <vector>

struct Weapon;
// The weapon catalogue, the data asset "WeaponList": one record per weapon kind.
class WeaponList {
public:
    std::vector<Weapon> items;

    // Loads the catalogue once; later calls do nothing. A missing asset leaves it empty. A second record of a kind
    // stops the loading there; a record without a positive reload is left out: both are logged.
    static void Init();
    static bool Initialized() { return _current != nullptr; }

    // The records by kind, in catalogue order.
    static const std::map<Weapon::WeaponType, Weapon>& Items();
    // The catalogue record's place; throws std::out_of_range for a kind the catalogue lacks.
    static Weapon::WeaponPlace WeaponPlace(Weapon::WeaponType type);

    static void ResetForTests() {
        _current.reset();
        _items.clear();
    }

private:
    static inline std::shared_ptr<const WeaponList> _current;
    static inline std::map<Weapon::WeaponType, Weapon> _items;
};

void from_json(const nlohmann::json& j, Weapon& weapon);
void from_json(const nlohmann::json& j, WeaponList& list);
