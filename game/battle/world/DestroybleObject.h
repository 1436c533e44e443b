#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/battle/world/Weapon.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

// The base of everything on a battle map that can be hit. All damage flows through its one hit operation, which
// carries the sender and the weapon kind so that the match can credit kills and statistics.
class DestroybleObject : public engine::Component {
public:
    enum class Faction : int32_t { Enemy = 0, Friend = 1, None = 2 };
    enum class ObjectType : int32_t { None = 0, Tree = 1, Building = 2, Vechicle = 3, Player = 4, CurrentPlayer = 5 };

    Faction MyFaction = Faction::None;
    ObjectType Type = ObjectType::None;
    bool isTarget = false;

    Faction faction() const { return MyFaction; }

    virtual bool isActive() const { return true; }
    engine::RigidBody* rigidbody() const { return _rigidbody.Get(); }
    virtual void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction,
                     DestroybleObject* sender, Weapon::WeaponType weaponType, bool sniperShot) = 0;
    // Puts the object back at its start pose and switches it on.
    virtual void Init();

    // The collider is one of the object's own (on its own node).
    bool HasCollider(const engine::Collider* collider) const;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    DestroybleObject() = default;
    DestroybleObject(const DestroybleObject&) = default;

    // The set-up when the object is created: its colliders, its start pose and its body.
    virtual void SetUp();

    engine::Ref<engine::RigidBody> _rigidbody;

private:
    std::vector<engine::Ref<engine::Collider>> _colliders;
    engine::Vector3 _startPosition{0.0f};
    engine::Vector3 _startAngles{0.0f};
};
