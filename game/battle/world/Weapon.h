#pragma once

#include <cstdint>

// A weapon of the catalogue. Its two enumerations are what every hit and kill carries; the record's fields come with
// the weapon catalogue.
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
};
