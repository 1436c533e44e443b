#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/battle/world/DestroybleObject.h"
#include "game/battle/world/Weapon.h"

#include <cstdint>

// The explosion pools, kept under the persistent controller for the whole run. For now only the start-up's and the
// battle's entry points exist; the pools themselves come with the battle.
class ExplosionController : public engine::Component {
public:
    enum class ExplosionType : int32_t {
        Bullet = 0,
        BigBullet = 1,
        Normal = 2,
        Big = 3,
        Tree = 4,
        TreeLeaf = 5,
        Railgun = 6,
        None = 7,
        GraviExplosion = 8,
        AirstrikeSmoke = 9,
        RadarImpulse = 10,
        Building = 11,
        SmallBuilding = 12,
        Vechicle = 13,
    };
    // Fills the pools; the start-up calls it once the object exists.
    void Load();
    // Hides every pooled object.
    void Hide();

    bool Loaded() const { return loaded; }

    // Shows an explosion of the kind at the position. Until the pools exist nothing is shown.
    static void Show(ExplosionType type, const engine::Vector3& position, float damage,
                     DestroybleObject::Faction faction, float explosionRange, float explosionForce,
                     DestroybleObject* sender, Weapon::WeaponType weaponType);

private:
    bool loaded = false;
};
