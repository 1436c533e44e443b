/*
 * Gives hittable objects their shared set-up, reset and trigger handling. Awake runs SetUp, which
 * records the colliders, body and start pose that HasCollider and Init later depend on. Trigger
 * contacts are sorted by the other node's layer: borders can kill the object, mission zones are
 * reported to GameController.
 */
#include "game/battle/world/DestroybleObject.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/match/GameController.h"
#include "game/battle/world/WorldBorder.h"
#include "game/core/common/Constants.h"

#include <algorithm>

void DestroybleObject::Awake() {
    SetUp();
}

// An override has to call this one as well; otherwise Init would move the object to a zero pose
// and HasCollider would find nothing. Clearing the list first lets it run again.
void DestroybleObject::SetUp() {
    _colliders.clear();
    for (engine::Collider* collider : GetNode()->GetComponents<engine::Collider>())
        if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end())
            _colliders.emplace_back(collider);
    _startPosition = GetNode()->LocalPosition();
    _startAngles = GetNode()->LocalEulerAngles();
    _rigidbody = GetNode()->GetComponent<engine::RigidBody>();
}

void DestroybleObject::Init() {
    GetNode()->SetLocalPosition(_startPosition);
    GetNode()->SetLocalEulerAngles(_startAngles);
    GetNode()->SetActive(true);
}

bool DestroybleObject::HasCollider(const engine::Collider* collider) const {
    return std::find(_colliders.begin(), _colliders.end(), collider) != _colliders.end();
}

void DestroybleObject::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.GetNode()->Layer();
    if (layer == Constants::WORLD_BORDER) {
        const auto* border = other.GetNode()->GetComponent<WorldBorder>();
        // Other border types do nothing. The deadly hit carries no sender and no weapon, so every
        // Hit override must accept a null sender.
        if (border && border->Type == WorldBorder::BorderType::Death)
            Hit(1000000.0f, GetNode()->Position(), engine::Vec3::Zero, nullptr, Weapon::WeaponType::None, false);
    } else if (layer == Constants::MISSION_LAYER) {
        GameController::ObjectInWaypoint(this, &other, true);
    }
}

void DestroybleObject::OnTriggerExit(engine::Collider& other) {
    if (other.GetNode()->Layer() == Constants::MISSION_LAYER) GameController::ObjectInWaypoint(this, &other, false);
}
