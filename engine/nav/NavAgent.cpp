#include "engine/nav/NavAgent.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshService.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kCornerReach = 0.05f;      // a corner this close (across the ground) counts as passed
constexpr float kArrivalDistance = 0.01f;  // the least distance short of the end at which the agent stops
constexpr float kMovedByHand = 1e-4f;      // a node further than this from where the agent left it was moved
}  // namespace

NavAgent::NavAgent(const NavAgent& other)
    : Component(other),
      radius_(other.radius_),
      height_(other.height_),
      speed_(other.speed_),
      angularSpeed_(other.angularSpeed_),
      acceleration_(other.acceleration_),
      stoppingDistance_(other.stoppingDistance_),
      avoidancePriority_(other.avoidancePriority_),
      updatePosition_(other.updatePosition_),
      updateRotation_(other.updateRotation_) {}

NavAgent::~NavAgent() = default;

void NavAgent::EngineEnable() {
    placed_ = false;
    Sync();
}

void NavAgent::EngineDisable() {
    ResetPath();
    Stop();
    placed_ = false;
    onMesh_ = false;
}

bool NavAgent::Place(const NavMeshData& mesh, const Vector3& near) {
    NavMeshHit hit;
    onMesh_ = mesh.SamplePosition(near, height_, NavArea::AllAreas, hit);
    if (onMesh_) position_ = hit.position;
    return onMesh_;
}

void NavAgent::Sync() {
    const std::shared_ptr<NavMeshData>& current = NavMeshService::Get().Mesh();
    if (!current) {
        mesh_.reset();
        placed_ = onMesh_ = false;
        Stop();
        return;
    }
    const Vector3 nodePosition = GetNode()->Position();
    const bool meshChanged = mesh_.lock() != current || meshRevision_ != current->Revision();
    const bool moved = !placed_ || Vec3::Distance(nodePosition, nodePosition_) > kMovedByHand;
    if (!meshChanged && !moved) return;
    mesh_ = current;
    meshRevision_ = current->Revision();
    placed_ = true;
    nodePosition_ = nodePosition;
    if (!Place(*current, nodePosition)) {
        Stop();
        return;
    }
    Replan();
}

void NavAgent::Replan() {
    if (!hasDestination_ || !onMesh_) return;
    const auto mesh = mesh_.lock();
    hasPath_ = mesh && mesh->CalculatePath(position_, destination_, NavArea::AllAreas, path_);
    corner_ = 1;
    desiredVelocity_ = WantedVelocity();
}

bool NavAgent::SetDestination(const Vector3& target) {
    if (!IsActiveAndEnabled()) return false;
    Sync();
    const auto mesh = mesh_.lock();
    NavMeshPath path;
    if (!onMesh_ || !mesh || !mesh->CalculatePath(position_, target, NavArea::AllAreas, path)) return false;
    destination_ = target;
    hasDestination_ = hasPath_ = true;
    path_ = std::move(path);
    corner_ = 1;
    desiredVelocity_ = WantedVelocity();
    return true;
}

void NavAgent::ResetPath() {
    hasDestination_ = hasPath_ = false;
    path_.ClearCorners();
    corner_ = 0;
    desiredVelocity_ = Vector3(0.0f);
}

float NavAgent::RemainingDistance() const {
    const auto& corners = path_.Corners();
    if (!hasPath_ || corner_ >= corners.size()) return 0.0f;
    float distance = Vec3::Distance(position_, corners[corner_]);
    for (size_t i = corner_ + 1; i < corners.size(); ++i)
        distance += Vec3::Distance(corners[i - 1], corners[i]);
    return distance;
}

bool NavAgent::Warp(const Vector3& position) {
    const std::shared_ptr<NavMeshData>& current = NavMeshService::Get().Mesh();
    NavMeshHit hit;
    if (!IsActiveAndEnabled() || !current || !current->SamplePosition(position, height_, NavArea::AllAreas, hit))
        return false;
    mesh_ = current;
    meshRevision_ = current->Revision();
    position_ = hit.position;
    placed_ = onMesh_ = true;
    ResetPath();
    Stop();
    GetNode()->SetPosition(position_);
    nodePosition_ = GetNode()->Position();
    return true;
}

void NavAgent::Stop() {
    velocity_ = desiredVelocity_ = Vector3(0.0f);
}

void NavAgent::AdvanceCorners(float reach) {
    const auto& corners = path_.Corners();
    while (hasPath_ && corner_ + 1 < corners.size()) {
        Vector3 across = corners[corner_] - position_;
        across.y = 0.0f;
        if (glm::length(across) > reach) break;
        ++corner_;
    }
}

Vector3 NavAgent::WantedVelocity() const {
    const auto& corners = path_.Corners();
    if (!hasPath_ || isStopped_ || corner_ >= corners.size()) return Vector3(0.0f);
    const float remaining = RemainingDistance();
    if (remaining <= std::max(stoppingDistance_, kArrivalDistance)) return Vector3(0.0f);
    const Vector3 toCorner = corners[corner_] - position_;
    const float length = glm::length(toCorner);
    if (length < 1e-6f) return Vector3(0.0f);
    // The fastest speed from which the agent can still brake to a stop at the stopping distance.
    const float braking = std::sqrt(2.0f * std::max(acceleration_, 0.0f) * (remaining - stoppingDistance_));
    return toCorner / length * std::min(speed_, braking);
}

void NavAgent::Update() {
    Sync();
    if (!onMesh_) return;
    const auto mesh = mesh_.lock();
    const float dt = Time::DeltaTime();
    AdvanceCorners(kCornerReach);
    velocity_ = Vec3::MoveTowards(velocity_, WantedVelocity(), std::max(acceleration_, 0.0f) * dt);
    if (dt > 0.0f && Vec3::SqrMagnitude(velocity_) > 0.0f) {
        const Vector3 from = position_;
        position_ = mesh->MoveAlongSurface(from, from + velocity_ * dt, NavArea::AllAreas);
        // Walls take away what the agent could not move.
        velocity_ = (position_ - from) / dt;
        AdvanceCorners(std::max(kCornerReach, Vec3::Distance(from, position_)));
    }
    Node& node = *GetNode();
    if (updatePosition_ && node.Position() != position_) node.SetPosition(position_);
    const Vector3 flat(velocity_.x, 0.0f, velocity_.z);
    if (updateRotation_ && glm::length(flat) > 1e-3f)
        node.SetRotation(Quat::RotateTowards(node.Rotation(), Quat::LookRotation(flat), angularSpeed_ * dt));
    nodePosition_ = node.Position();
    desiredVelocity_ = WantedVelocity();
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::NavAgent)
