#pragma once

#include "engine/core/Node.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"
#include "game/battle/world/pools/ExplosionController.h"

// A tree that falls away from the shot that fells it and is taken away a few seconds later; nothing is reported.
class Tree : public DestroybleObject {
public:
    engine::Ref<engine::Node> LeafPosition;
    ExplosionController::ExplosionType ExplosionType = ExplosionController::ExplosionType::None;
    float MaxHealth = 1.0f;
    float RigidbodyMass = 400.0f;

    static constexpr float HideDelay = 5.0f;

    bool isActive() const override { return _active; }
    void Init() override;
    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
             Weapon::WeaponType weaponType, bool sniperShot) override;
    void AddRigidbody();
    void Hide();

private:
    void DestroyFallBody();

    bool _active = false;
    float _health = 0.0f;
    engine::Ref<engine::RigidBody> _fallBody;
};
