#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/battle/world/weapons/Weapon.h"
#include "game/battle/world/weapons/WeaponObject.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class BulletBase;
class MapActiveObject;
class TankParamsManager;

// A machine's weapons: one state per mounted place, its reload countdown, and the three fire operations that turn a
// mount into projectiles, area effects and actions.
class WeaponController : public engine::Component {
public:
    struct WeaponInfo {
        ::Weapon Weapon;
        // Seconds of reload left; may go below zero.
        float CurrentDelay = 0.0f;
        engine::Ref<engine::Node> ShootEffect;
        engine::Ref<::WeaponObject> WeaponObject;
    };

    // The machine's mounts, as authored on the model.
    std::vector<engine::Ref<WeaponObject>> weapons;
    engine::RunTimeState<std::vector<Weapon::WeaponPlace>> activePlaces;
    // Absent until the first Init.
    engine::RunTimeState<std::optional<std::map<Weapon::WeaponPlace, WeaponInfo>>> CurrentWeapons;

    bool SniperState() const { return _sniperState; }
    void SetSniperState(bool value) { _sniperState = value; }
    float SniperBonus() const;

    // Rebuilds the state of every mounted place. A mount of a kind the catalogue lacks, or a second mount for a
    // place, is logged and leaves the controller without places and uninitialised.
    void Init(engine::Node* targetingTransform, std::shared_ptr<TankParamsManager> paramsManager);

    void ShotMachinegun(float bonusDamage);
    bool ShotSpecial(float bonusDamage);
    void SpecialAction();
    // The remaining reload of a place as a fraction of its full reload; 1 for a place without a mount.
    float ShotDelay(Weapon::WeaponPlace place) const;

    // The EMS: powers off the buildings, vehicles and the player's machine of the other side within range.
    static void CheckPowerOff(const engine::Vector3& point, float range, float duration,
                              DestroybleObject::Faction faction);
    // True when the target was powered off.
    static bool SingleCheckPowerOff(MapActiveObject* target, const engine::Vector3& point, float range, float duration,
                                    DestroybleObject::Faction faction);

    // The mount of a place, or none.
    WeaponObject* Mount(Weapon::WeaponPlace place) const;
    BulletBase* activeBullet() const { return _activeBullet->Get(); }

private:
    void LateUpdate() override;

    // The place's entry when the operation may fire from it.
    WeaponInfo* Gate(Weapon::WeaponPlace place);
    float Bonus(int32_t stat) const;
    BulletBase* StandardShot(const WeaponInfo& info, float damage, bool sniperShot);
    void ShotgunPellets(const WeaponInfo& info, float damage);
    void ShowShootEffect(WeaponInfo& info);
    void AfterShot(const WeaponInfo& info);
    void PlayShootSound(const WeaponInfo& info);
    void RadarImpulseAction(const WeaponInfo& info);

    engine::RunTimeState<engine::Ref<BulletBase>> _activeBullet;
    engine::RunTimeState<engine::Ref<MapActiveObject>> machine;
    engine::RunTimeState<engine::Ref<engine::Node>> targetingTransform;
    engine::RunTimeState<std::shared_ptr<TankParamsManager>> tankParamsManager;
    engine::RunTimeState<bool> initialized;
    bool _sniperState = false;
};
