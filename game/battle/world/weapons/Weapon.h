#pragma once

#include "game/battle/world/weapons/BulletsType.h"
#include "game/core/sound/SoundName.h"

#include <cstdint>
#include <string>
#include <vector>

// One record of the weapon catalogue. Its two enumerations are what every hit and kill carries.
struct Weapon {
    enum class WeaponType : int32_t {
        Machingun = 0,
        Maingun = 1,
        ExplosiveMachingun = 2,
        Shotgun = 3,
        Rocket = 4,
        AutotargetRocket = 5,
        Bomb = 6,
        EMS = 7,
        AirStrike = 8,
        Binoculars = 9,
        Railgun = 10,
        Mortar = 11,
        Laser = 12,
        GravitationGun = 13,
        ForceField = 14,
        RadarImpulse = 15,
        None = 16,
        Ram = 17,
        Gauss = 18,
    };
    enum class WeaponPlace : int32_t { Machinegun = 0, SpecialGun = 1, Action = 2 };

    std::string Name;
    std::string Description;
    // Damage of one projectile; for EMS the power-off, for ForceField the shield and for RadarImpulse the pulse
    // duration in seconds.
    float BaseDamage = 0.0f;
    float ExplosionRange = 0.0f;
    float ExplosionForce = 0.0f;
    // Projectile speed; for EMS the power-off radius, for ForceField the shield's final scale.
    float BaseSpeed = 0.0f;
    bool EndlessAmmo = false;
    std::string CursorIcon;
    ::BulletsType BulletsType = ::BulletsType::Bullet;
    WeaponType Type = WeaponType::Machingun;
    // Seconds; the catalogue rejects a record without a positive one, since reload fractions divide by it.
    float ReloadSpeed = 0.0f;
    WeaponPlace Place = WeaponPlace::Machinegun;
    std::string ButtonIcon;
    // The template path of the muzzle effect (for ForceField the shield); empty for none.
    std::string ShootEffect;
    bool ShowButtonDelay = false;
    std::vector<SoundName> ShootSounds;
    bool Autotarget = false;
};
