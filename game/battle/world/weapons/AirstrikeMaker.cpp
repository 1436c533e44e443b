/*
 * Turns a smoke marker into a delayed barrage. Show plays the inherited explosion, keeps the
 * shot's data and schedules StartStrike, which later launches a square grid of mortar shells with
 * that data. The grid is centred on the node's position at the moment of the strike.
 */
#include "game/battle/world/weapons/AirstrikeMaker.h"

#include "engine/core/Random.h"
#include "game/battle/world/pools/BulletController.h"

ENGINE_REGISTER_COMPONENT(AirstrikeMaker)

void AirstrikeMaker::Show(const engine::Vector3& position, float damage, DestroybleObject::Faction faction,
                          float explosionRange, float explosionForce, DestroybleObject* sender,
                          Weapon::WeaponType weaponType) {
    Explosion::Show(position, damage, faction, explosionRange, explosionForce, sender, weaponType);
    _faction = faction;
    _damage = damage;
    _sender = engine::Ref<DestroybleObject>(sender);
    _weaponType = weaponType;
    _explosionRange = explosionRange;
    _explosionForce = explosionForce;
    // Showing the marker again restarts the delay instead of leaving two strikes pending.
    CancelInvoke("StartStrike");
    Invoke(
        "StartStrike", [this] { StartStrike(); }, StrikeDelay);
}

void AirstrikeMaker::StartStrike() {
    const int32_t n = MissileCount;
    // A count of zero launches nothing.
    if (n * n < 1) return;
    const engine::Vector3 p = GetNode()->Position();
    // Half the grid's width centres it: with n = 4, a is 1.5 and a - c runs 1.5, 0.5, -0.5, -1.5.
    const float a = static_cast<float>(n - 1) / 2.0f;
    auto rand = [] { return engine::Random::Range(-0.5f, 0.5f); };
    // Each draw is its own statement: the shells' scatter depends on the order of the draws.
    auto randomOffset = [&rand] {
        const float x = rand();
        const float y = rand();
        const float z = rand();
        return engine::Vector3(x, y, z);
    };
    for (int32_t i = 0; i < n * n; ++i) {
        const float c = static_cast<float>(i % n);
        const float r = static_cast<float>(i / n);
        // Gives 0 to 3, staggering the shells in height. For n = 4 and i = 5, column and row are
        // both 1, so the layer is 3 and the shell starts 60 units above StartHeight.
        const float layer = static_cast<float>((i % 2) + 2 * ((i / n) % 2));
        const float j = rand();
        engine::Vector3 start = engine::Vector3(p.x, p.y + StartHeight, p.z) +
                                StartDistance * engine::Vector3(j + a - c, 2.0f * layer, a - r);
        start += StartDistance * randomOffset();
        engine::Vector3 aim = p + TargetDistance * engine::Vector3(a - c, layer, a - r);
        aim += TargetDistance * randomOffset();
        BulletController::Launch(BulletController::BulletsType::MortarBullet, start, aim, *_damage, *_faction,
                                 *_explosionRange, *_explosionForce, ShellSpeed, _sender->Get(), *_weaponType, false);
    }
}
