#pragma once

#include <cstdint>

// The projectile pools. Kept apart from BulletController so that the weapon record, which every hit includes, can
// name its pool without pulling in the pools themselves; BulletController::BulletsType is this type.
enum class BulletsType : int32_t {
    Bullet = 0,
    BigBullet = 1,
    Rocket = 2,
    RailgunBullet = 3,
    MortarBullet = 4,
    ExplosiveBullet = 5,
    Laser = 6,
    GraviBullet = 7,
    AirstrikeDrotik = 8,
    GaussBullet = 9,
};
