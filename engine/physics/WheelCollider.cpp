#include "engine/physics/WheelCollider.h"

#include "engine/core/Node.h"

namespace engine {

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!run_->grounded) return false;
    hit = run_->hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Node& node = *GetNode();
    position = node.TransformPoint(center_) - node.Up() * run_->travel;
    rotation = node.Rotation() * Quat::AngleAxis(steerAngle_, Vec3::Up) * Quat::AngleAxis(run_->rollAngle, Vec3::Right);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::WheelCollider)
