#pragma once

#include "game/battle/world/vehicles/MachineGunTower.h"

// The machine-gun post of a vehicle: its gun also swings towards the nearest listed object, turning only about the
// axes it is free on.
class ShootingVechicle : public MachineGunTower {
public:
    engine::Ref<engine::Node> gunRotatePoint;
    bool gunRotateX = false;
    bool gunRotateY = false;

    void Init() override;
    void RotateToTarget(const engine::Vector3& targetPosition);
    const engine::Vector3& rotateAngle() const { return _rotateAngle; }

    void FixedUpdate() override;

private:
    engine::Vector3 _rotateAngle{0.0f, 0.0f, 1.0f};
    engine::Vector3 _startRotateAngle{0.0f, 0.0f, 1.0f};
    // A locked axis keeps the angle the gun was set up with.
    engine::Vector3 _startLocalAngles{0.0f};
};
