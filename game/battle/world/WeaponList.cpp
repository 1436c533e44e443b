/*
 * Answers which place a weapon kind mounts on, from a table loaded on first use and, failing that,
 * from a built-in rule.
 */
#include "game/battle/world/WeaponList.h"

#include "engine/data/Resources.h"

void WeaponList::Init() {
    if (_instance) return;
    // An empty object still counts as loaded, so a missing asset is not looked for again.
    _instance = engine::Resources::Get().LoadJson("WeaponList").value_or(nlohmann::json::object());
}

Weapon::WeaponPlace WeaponList::WeaponPlace(Weapon::WeaponType type) {
    Init();
    const auto items = _instance->value("items", nlohmann::json::array());
    // The first matching entry wins: a Railgun entry with Place 2 gives Action, while without one
    // the switch below gives SpecialGun. An entry without a Type reads as -1, which matches no
    // kind.
    for (const auto& item : items)
        if (item.is_object() && item.value("Type", -1) == static_cast<int>(type) && item.contains("Place") &&
            item["Place"].is_number_integer())
            return static_cast<Weapon::WeaponPlace>(item["Place"].get<int>());
    using T = Weapon::WeaponType;
    switch (type) {
        case T::Machingun:
        case T::ExplosiveMachingun:
        case T::Shotgun:
        case T::Laser:
            return Weapon::WeaponPlace::Machinegun;
        case T::EMS:
        case T::AirStrike:
        case T::Binoculars:
        case T::ForceField:
        case T::RadarImpulse:
            return Weapon::WeaponPlace::Action;
        default:
            return Weapon::WeaponPlace::SpecialGun;
    }
}
