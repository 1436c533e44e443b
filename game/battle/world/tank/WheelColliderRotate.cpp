/*
 * Each physics step the mesh takes the collider's world pose, then adds the collider object's
 * local yaw.
 */
#include "game/battle/world/tank/WheelColliderRotate.h"

#include "engine/core/Node.h"
#include "engine/physics/WheelCollider.h"

ENGINE_REGISTER_COMPONENT(WheelColliderRotate)

void WheelColliderRotate::FixedUpdate() {
    if (!wheelCollider) return;
    wheelCollider->GetWorldPose(_position, _quaternion);
    GetNode()->SetPositionAndRotation(_position, _quaternion);
    // Read after the pose is set afresh, so the added yaw does not build up from step to step.
    engine::Vector3 angles = GetNode()->LocalEulerAngles();
    angles.y += wheelCollider->GetNode()->LocalEulerAngles().y;
    GetNode()->SetLocalEulerAngles(angles);
}
