/*
 * Adds a turning gun to the burst logic of MachineGunTower. Init records the gun's starting
 * direction and local angles, and each physics step turns the gun before BurstStep runs.
 */
#include "game/battle/world/vehicles/ShootingVechicle.h"

#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(ShootingVechicle)

void ShootingVechicle::Init() {
    MachineGunTower::Init();
    if (!gunRotatePoint) return;
    _rotateAngle = _startRotateAngle = gunRotatePoint->Forward();
    _startLocalAngles = gunRotatePoint->LocalEulerAngles();
}

void ShootingVechicle::FixedUpdate() {
    if (!Running()) return;
    nextShot -= engine::Time::FixedDeltaTime();
    RotateToTarget(GetActiveNearestTarget().second);
    BurstStep();
}

void ShootingVechicle::RotateToTarget(const engine::Vector3& targetPosition) {
    if (!gunRotatePoint) return;
    const engine::Vector3 toTarget = targetPosition - gunRotatePoint->Position();
    if (glm::length(toTarget) <= 0.0f) return;
    // _rotateAngle carries the direction from step to step and moves at most a quarter turn per
    // second.
    _rotateAngle = engine::Vec3::RotateTowards(_rotateAngle, glm::normalize(toTarget),
                                               engine::Mathf::PI / 2.0f * engine::Time::FixedDeltaTime(), 1.0f);
    if (glm::length(_rotateAngle) <= 0.0f) return;
    gunRotatePoint->SetRotation(engine::Quat::LookRotation(_rotateAngle, gunRotatePoint->Up()));
    engine::Vector3 angles = gunRotatePoint->LocalEulerAngles();
    // The flags are crosswise to the angles: gunRotateX frees the turn about y, gunRotateY the
    // tilt about x.
    if (!gunRotateX) angles.y = _startLocalAngles.y;
    if (!gunRotateY) angles.x = _startLocalAngles.x;
    angles.z = _startLocalAngles.z;
    gunRotatePoint->SetLocalEulerAngles(angles);
}
