#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/battle/world/Weapon.h"
#include "game/battle/world/WeaponObject.h"

#include <map>
#include <memory>
#include <vector>

class TankParamsManager;

// The weapons of a machine: one state per mounted place. For now only what the tank's preparation and driving model
// use; firing and reloading come with the weapons.
class WeaponController : public engine::Component {
public:
    struct WeaponInfo {
        float CurrentDelay = 0.0f;
        engine::Ref<::WeaponObject> WeaponObject;
    };

    // The machine's mounts, as authored on the model.
    std::vector<engine::Ref<WeaponObject>> weapons;
    std::vector<Weapon::WeaponPlace> activePlaces;
    std::map<Weapon::WeaponPlace, WeaponInfo> CurrentWeapons;

    // The zoomed (sniper) state: the driving model slows the tank and its turning while it is set.
    bool SniperState() const { return _sniperState; }
    void SetSniperState(bool value) { _sniperState = value; }

    // Rebuilds the state of every mounted place.
    void Init(engine::Node* targetingTransform, std::shared_ptr<TankParamsManager> paramsManager);

    // The mount of a place, or none.
    WeaponObject* Mount(Weapon::WeaponPlace place) const;

private:
    engine::Ref<engine::Node> _targetingTransform;
    std::shared_ptr<TankParamsManager> _paramsManager;
    bool _sniperState = false;
};
