#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

#include <cstdint>

// A pick-up on the battle map: silver, health, crystals or fuel. A dropped item falls with a body of its own until
// it lands on the ground, bouncing off whatever else it meets.
class CollectableItem : public engine::Component {
public:
    enum class CollectableType : int32_t { Money = 0, Health = 1, Diamond = 2, Fuel = 3 };

    CollectableType Type = CollectableType::Money;
    // Silver, crystals or fuel units, or health in percent of the tank's full health.
    float Value = 0.0f;

    static constexpr float BounceForce = 500.0f;
    static constexpr float BounceRadius = 10.0f;

    // Puts the item into play at the position; a dropped item is thrown with the velocity.
    void Show(const engine::Vector3& position, float value, bool drop, const engine::Vector3& velocity);
    void Hide();
    bool Falling() const { return static_cast<bool>(*_rigidbody); }

    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::RunTimeState<engine::Ref<engine::RigidBody>> _rigidbody;
    engine::RunTimeState<engine::Ref<engine::BoxCollider>> _boxCollider;
};
