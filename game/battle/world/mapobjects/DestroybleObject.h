#pragma once

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/world/weapons/Weapon.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/Price.h"

#include <cstdint>
#include <string>
#include <vector>

// The base of everything on a battle map that can be hit. All damage flows through its one hit operation, which
// carries the sender and the weapon kind so that the match can credit kills and statistics.
class DestroybleObject : public engine::Component {
public:
    enum class Faction : int32_t { Enemy = 0, Friend = 1, None = 2 };
    enum class ObjectType : int32_t { None = 0, Tree = 1, Building = 2, Vechicle = 3, Player = 4, CurrentPlayer = 5 };

    Faction MyFaction = Faction::None;
    ObjectType Type = ObjectType::None;
    PlayerStatsCounter::EnemyType EnemyType = PlayerStatsCounter::EnemyType::Other;
    std::vector<Price> Reward;
    std::vector<engine::Ref<engine::LegacyAnimation>> StopAnimations;
    bool isTarget = false;

    virtual Faction faction() const { return MyFaction; }

    // The component is active and enabled; the damageable kinds narrow it to "alive and in play".
    virtual bool isActive() const { return IsActiveAndEnabled(); }
    // The body that moves the object; a hit zone answers with its owner's, so rules that tell bodies from static
    // objects see the tank behind its hull and turret.
    virtual engine::RigidBody* rigidbody() const { return _rigidbody.Get(); }
    virtual void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction,
                     DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) = 0;
    // Puts the object back at its start pose and switches it on.
    virtual void Init();

    void AddCollider(engine::Collider* collider);
    // The collider is one of the object's own, so a ray or contact on it counts as touching this object.
    bool HasCollider(const engine::Collider* collider) const;
    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return _colliders; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    DestroybleObject() = default;
    DestroybleObject(const DestroybleObject&) = default;

    // The set-up when the object is created: its colliders, its start pose and its body.
    virtual void SetUp();
    void PlayStopAnimations();
    void StopStopAnimations();

    engine::Ref<engine::RigidBody> _rigidbody;

private:
    std::vector<engine::Ref<engine::Collider>> _colliders;
    engine::Vector3 _startPosition{0.0f};
    engine::Vector3 _startAngles{0.0f};
};
