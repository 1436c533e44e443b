#include "engine/physics/WheelCollider.h"

#include "engine/core/Node.h"

namespace engine {

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Node& node = *GetNode();
    position = node.TransformPoint(center_) - node.Up() * travel_;
    rotation = node.Rotation() * Quat::AngleAxis(steerAngle_, Vec3::Up) * Quat::AngleAxis(rollAngle_, Vec3::Right);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::WheelCollider)
