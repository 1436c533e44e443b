/*
 * Loads the weapon catalogue and answers lookups by weapon kind. The from_json functions turn JSON
 * into records, and Init copies the acceptable ones from the loaded list into a map keyed by kind.
 * Lookups go through Items, which runs Init first, so callers need no set-up call. The loaded list
 * and the map are static state shared by the whole program.
 */
#include "game/battle/world/weapons/WeaponList.h"

#include "engine/core/Log.h"
#include "game/core/tables/AssetJson.h"

#include <stdexcept>
#include <string>

// Type is the one field that must be present, as at() throws without it; the others fall back to
// zero, false or empty.
void from_json(const nlohmann::json& j, Weapon& w) {
    w.Name = j.value("Name", std::string());
    w.Description = j.value("Description", std::string());
    w.BaseDamage = j.value("BaseDamage", 0.0f);
    w.ExplosionRange = j.value("ExplosionRange", 0.0f);
    w.ExplosionForce = j.value("ExplosionForce", 0.0f);
    w.BaseSpeed = j.value("BaseSpeed", 0.0f);
    w.EndlessAmmo = j.value("EndlessAmmo", false);
    w.CursorIcon = j.value("CursorIcon", std::string());
    w.BulletsType = static_cast<BulletsType>(j.value("BulletsType", 0));
    w.Type = static_cast<Weapon::WeaponType>(j.at("Type").get<int32_t>());
    w.ReloadSpeed = j.value("ReloadSpeed", 0.0f);
    w.Place = static_cast<Weapon::WeaponPlace>(j.value("Place", 0));
    w.ButtonIcon = j.value("ButtonIcon", std::string());
    w.ShootEffect = j.value("ShootEffect", std::string());
    w.ShowButtonDelay = j.value("ShowButtonDelay", false);
    for (const auto& name : j.value("ShootSounds", std::vector<std::string>()))
        w.ShootSounds.emplace_back(name);
    w.Autotarget = j.value("Autotarget", false);
}

void from_json(const nlohmann::json& j, WeaponList& list) {
    list.items = j.value("items", std::vector<Weapon>());
}

void WeaponList::Init() {
    if (_current) return;
    // Set before the loop, so a catalogue cut short by a duplicate still counts as loaded and is
    // not read again.
    _current = std::make_shared<const WeaponList>(AssetJson::Load<WeaponList>("WeaponList").value_or(WeaponList{}));
    _items.clear();
    for (const Weapon& weapon : _current->items) {
        const int32_t type = static_cast<int32_t>(weapon.Type);
        // With acceptable records of kinds 1, 2, 1, 3 the map ends up holding 1 and 2.
        if (_items.contains(weapon.Type)) {
            engine::Log::Error("WeaponList: a second record of weapon kind " + std::to_string(type) +
                               "; the catalogue stops there");
            return;
        }
        // A record that omits ReloadSpeed reads as 0 and is dropped here; the negated test drops
        // NaN too.
        if (!(weapon.ReloadSpeed > 0.0f)) {
            engine::Log::Error("WeaponList: weapon kind " + std::to_string(type) +
                               " has no positive ReloadSpeed; left out");
            continue;
        }
        _items.emplace(weapon.Type, weapon);
    }
}

const std::map<Weapon::WeaponType, Weapon>& WeaponList::Items() {
    Init();
    return _items;
}

Weapon::WeaponPlace WeaponList::WeaponPlace(Weapon::WeaponType type) {
    const auto& items = Items();
    const auto found = items.find(type);
    if (found == items.end())
        throw std::out_of_range("WeaponList: no record of weapon kind " + std::to_string(static_cast<int32_t>(type)));
    return found->second.Place;
}
