/*
 * Turns an obstacle's shape and node pose into the volume cut from the mesh, and decides when that
 * cut is out of date. An empty `carved` means "cut again": the setters and enabling clear it, and
 * the service's next TakeCarvingChange fills it with the new volume and pose.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshService.h"

#include <algorithm>
#include <cmath>

namespace engine {

NavObstacle::NavObstacle(const NavObstacle&) = default;

void NavObstacle::SetShape(ObstacleShape shape) {
    shape_ = shape;
    ShapeChanged();
}
void NavObstacle::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}
void NavObstacle::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}
void NavObstacle::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void NavObstacle::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

NavVolume NavObstacle::Volume() const {
    const Node& node = *GetNode();
    if (shape_ == ObstacleShape::Box)
        return NavMeshGeometry::BoxVolume(node.LocalToWorldMatrix(), center_, size_, NavArea::NotWalkable);
    // Upright in the node's space; the larger horizontal scale widens it, the vertical one stretches it.
    const Vector3 scale = glm::abs(node.LossyScale());
    Matrix4 placement = glm::mat4_cast(node.Rotation());
    // The centre goes through the node's full transform, scale included, so the cylinder itself is
    // placed at zero.
    placement[3] = Vector4(node.TransformPoint(center_), 1.0f);
    return NavMeshGeometry::CylinderVolume(placement, Vector3(0.0f), radius_ * std::max(scale.x, scale.z),
                                           height_ * scale.y, 1, NavArea::NotWalkable);
}

void NavObstacle::EngineEnable() {
    carving_->carved.reset();
    NavMeshService::Get().AddObstacle(*this);
}

// Looks the service up without creating it, so that disabling during shutdown does not bring a new
// one to life.
void NavObstacle::EngineDisable() {
    carving_->carved.reset();
    if (Runtime* rt = Runtime::TryCurrent())
        if (auto* service = rt->FindService<NavMeshService>()) service->RemoveObstacle(*this);
}

bool NavObstacle::TakeCarvingChange() {
    const Node& node = *GetNode();
    const Vector3 position = node.Position();
    const Quaternion rotation = node.Rotation();
    const Vector3 scale = node.LossyScale();
    // Compared with the pose of the last cut, not of the last frame, so slow movement adds up: at
    // 0.04 m a frame, the third frame (0.12 m) passes the 0.1 m threshold.
    if (carving_->carved && Vec3::Distance(position, carving_->carvedPosition) <= kMoveThreshold &&
        Quat::Angle(rotation, carving_->carvedRotation) <= kTurnThreshold &&
        Vec3::Distance(scale, carving_->carvedScale) < 1e-4f)
        return false;
    carving_->carved = Volume();
    carving_->carvedPosition = position;
    carving_->carvedRotation = rotation;
    carving_->carvedScale = scale;
    return true;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::NavObstacle)
