#include "game/battle/world/tank/TankShadowFollower.h"

#include "engine/core/Node.h"

ENGINE_REGISTER_COMPONENT(TankShadowFollower)

void TankShadowFollower::Start() {
    myTransform = GetNode();
    targetTransform = GetNode()->Parent();
    upVector = engine::Vec3::Up;
}

void TankShadowFollower::Update() {
    if (!myTransform || !targetTransform) return;
    engine::Vector3 heading = targetTransform->Forward();
    heading.y = 0.0f;
    // Pointing straight up or down the tank has no heading; the shadow keeps the last one.
    if (engine::Vec3::SqrMagnitude(heading) < 1e-8f) return;
    myTransform->SetRotation(engine::Quat::LookRotation(heading, upVector));
}
