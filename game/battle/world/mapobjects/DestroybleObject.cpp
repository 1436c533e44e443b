/*
 * Holds what the hittable objects share: start pose, own colliders, body and idle animations.
 * Awake records them through SetUp, and Init later returns the node to that pose, so SetUp has to
 * come first. Trigger contacts end in a fatal hit at a death border or in a waypoint report to the
 * match.
 */
#include "game/battle/world/mapobjects/DestroybleObject.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/match/GameController.h"
#include "game/battle/world/mapobjects/WorldBorder.h"
#include "game/core/common/Constants.h"

#include <algorithm>

void DestroybleObject::Awake() {
    SetUp();
}

void DestroybleObject::SetUp() {
    // Starts the list afresh, which also drops colliders that other objects have added.
    _colliders.clear();
    for (engine::Collider* collider : GetNode()->GetComponents<engine::Collider>())
        AddCollider(collider);
    _startPosition = GetNode()->LocalPosition();
    _startAngles = GetNode()->LocalEulerAngles();
    _rigidbody = GetNode()->GetComponent<engine::RigidBody>();
}

void DestroybleObject::Init() {
    GetNode()->SetLocalPosition(_startPosition);
    GetNode()->SetLocalEulerAngles(_startAngles);
    GetNode()->SetActive(true);
    PlayStopAnimations();
}

void DestroybleObject::PlayStopAnimations() {
    for (auto& animation : StopAnimations)
        if (animation) animation->Play();
}

void DestroybleObject::StopStopAnimations() {
    for (auto& animation : StopAnimations)
        if (animation) animation->Stop();
}

void DestroybleObject::AddCollider(engine::Collider* collider) {
    // Each collider is kept once, since a building part offers its colliders again at every reset.
    if (collider && !HasCollider(collider)) _colliders.emplace_back(collider);
}

bool DestroybleObject::HasCollider(const engine::Collider* collider) const {
    return collider && std::find(_colliders.begin(), _colliders.end(), collider) != _colliders.end();
}

void DestroybleObject::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.GetNode()->Layer();
    if (layer == Constants::WORLD_BORDER) {
        const auto* border = other.GetNode()->GetComponent<WorldBorder>();
        // Goes through the ordinary Hit, so each kind applies its own rules for dying; the null
        // sender means no object is named as the cause.
        if (border && border->Type == WorldBorder::BorderType::Death)
            Hit(1000000.0f, GetNode()->Position(), engine::Vec3::Zero, nullptr, Weapon::WeaponType::None, false);
    } else if (layer == Constants::MISSION_LAYER) {
        GameController::ObjectInWaypoint(this, &other, true);
    }
}

void DestroybleObject::OnTriggerExit(engine::Collider& other) {
    // Matches the report made on entry, with false for leaving.
    if (other.GetNode()->Layer() == Constants::MISSION_LAYER) GameController::ObjectInWaypoint(this, &other, false);
}
