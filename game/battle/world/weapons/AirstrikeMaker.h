#pragma once

#include "game/battle/world/pools/Explosion.h"

#include <cstdint>

// The air-strike smoke: after StrikeDelay it calls in a MissileCount by MissileCount grid of shells from high above
// the marker.
class AirstrikeMaker : public Explosion {
public:
    float StrikeDelay = 3.0f;
    int32_t MissileCount = 4;
    float StartDistance = 10.0f;
    float TargetDistance = 5.0f;

    static constexpr float StartHeight = 600.0f;
    static constexpr float ShellSpeed = 200.0f;

    void Show(const engine::Vector3& position, float damage, DestroybleObject::Faction faction, float explosionRange,
              float explosionForce, DestroybleObject* sender, Weapon::WeaponType weaponType) override;
    void StartStrike();

private:
    engine::RunTimeState<DestroybleObject::Faction> _faction;
    engine::RunTimeState<float> _damage;
    engine::RunTimeState<engine::Ref<DestroybleObject>> _sender;
    engine::RunTimeState<Weapon::WeaponType> _weaponType;
    engine::RunTimeState<float> _explosionRange;
    engine::RunTimeState<float> _explosionForce;
};
