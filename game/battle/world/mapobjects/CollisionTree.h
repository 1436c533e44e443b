#pragma once

#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/battle/world/pools/ExplosionController.h"

// A breakable static obstacle: it vanishes when its health runs out, and nothing is reported.
class CollisionTree : public DestroybleObject {
public:
    ExplosionController::ExplosionType ExplosionType = ExplosionController::ExplosionType::None;
    float MaxHealth = 0.1f;

    bool isActive() const override { return _active; }
    void Init() override;
    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
             Weapon::WeaponType weaponType, bool sniperShot) override;
    void Hide();

private:
    bool _active = false;
    float _health = 0.0f;
};
