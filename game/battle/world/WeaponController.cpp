/*
 * Turns the authored mounts into a look-up by place: Init asks WeaponList where each weapon
 * belongs, and Mount reads the result, so it returns null before Init.
 */
#include "game/battle/world/WeaponController.h"

#include "game/battle/world/WeaponList.h"

ENGINE_REGISTER_COMPONENT(WeaponController)

void WeaponController::Init(engine::Node* targetingTransform, std::shared_ptr<TankParamsManager> paramsManager) {
    _targetingTransform = targetingTransform;
    _paramsManager = std::move(paramsManager);
    activePlaces.clear();
    CurrentWeapons.clear();
    for (const auto& mount : weapons) {
        if (!mount) continue;
        const Weapon::WeaponPlace place = WeaponList::WeaponPlace(mount->Weapon);
        activePlaces.push_back(place);
        // The delay restarts at zero. If two mounts share a place, the later one is kept here.
        CurrentWeapons[place] = WeaponInfo{0.0f, mount};
    }
}

WeaponObject* WeaponController::Mount(Weapon::WeaponPlace place) const {
    auto it = CurrentWeapons.find(place);
    return it == CurrentWeapons.end() ? nullptr : it->second.WeaponObject.Get();
}
