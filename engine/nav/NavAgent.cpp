/*
 * Walks a node along a planned path, one step per Update. Sync runs first: it compares the current
 * mesh and the node's position with what run_ remembers, and places and plans anew if either
 * changed. Then the velocity moves toward WantedVelocity, the mesh limits the step, and the result
 * goes to the node. The mesh is held weakly, so Update and SetDestination call Sync before they
 * lock it. The node's position is recorded after a step, so the agent's own motion does not look
 * like a move by hand.
 */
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

NavAgent::NavAgent(const NavAgent&) = default;

NavAgent::~NavAgent() = default;

void NavAgent::EngineEnable() {
    // Forces Sync to place the agent even if the node has not moved since the last placement.
    run_->placed = false;
    Sync();
}

void NavAgent::EngineDisable() {
    ResetPath();
    Stop();
    run_->placed = false;
    run_->onMesh = false;
}

// Searches within height_ of the point. On a miss position keeps its old value, so onMesh has to
// be checked before position is used.
bool NavAgent::Place(const NavMeshData& mesh, const Vector3& near) {
    NavMeshHit hit;
    run_->onMesh = mesh.SamplePosition(near, height_, NavArea::AllAreas, hit);
    if (run_->onMesh) run_->position = hit.position;
    return run_->onMesh;
}

void NavAgent::Sync() {
    const std::shared_ptr<NavMeshData>& current = NavMeshService::Get().Mesh();
    if (!current) {
        run_->mesh.reset();
        run_->placed = run_->onMesh = false;
        Stop();
        return;
    }
    const Vector3 nodePosition = GetNode()->Position();
    // The revision catches carving, which changes tiles inside the same mesh object.
    const bool meshChanged = run_->mesh.lock() != current || run_->meshRevision != current->Revision();
    const bool moved = !run_->placed || Vec3::Distance(nodePosition, run_->nodePosition) > kMovedByHand;
    if (!meshChanged && !moved) return;
    run_->mesh = current;
    run_->meshRevision = current->Revision();
    // Recorded before Place, so a failed placement is not tried again until the node moves or the
    // mesh changes.
    run_->placed = true;
    run_->nodePosition = nodePosition;
    if (!Place(*current, nodePosition)) {
        Stop();
        return;
    }
    Replan();
}

void NavAgent::Replan() {
    if (!run_->hasDestination || !run_->onMesh) return;
    const auto mesh = run_->mesh.lock();
    // A failure leaves hasDestination set, so the next change of mesh or node plans again.
    run_->hasPath = mesh && mesh->CalculatePath(run_->position, run_->destination, NavArea::AllAreas, run_->path);
    run_->corner = 1;
    run_->desiredVelocity = WantedVelocity();
}

bool NavAgent::SetDestination(const Vector3& target) {
    if (!IsActiveAndEnabled()) return false;
    Sync();
    const auto mesh = run_->mesh.lock();
    // Planned into a local because CalculatePath clears its output first; the present path
    // survives a failure.
    NavMeshPath path;
    if (!run_->onMesh || !mesh || !mesh->CalculatePath(run_->position, target, NavArea::AllAreas, path)) return false;
    run_->destination = target;
    run_->hasDestination = run_->hasPath = true;
    run_->path = std::move(path);
    run_->corner = 1;
    run_->desiredVelocity = WantedVelocity();
    return true;
}

void NavAgent::ResetPath() {
    run_->hasDestination = run_->hasPath = false;
    run_->path.ClearCorners();
    run_->corner = 0;
    run_->desiredVelocity = Vector3(0.0f);
}

float NavAgent::RemainingDistance() const {
    const auto& corners = run_->path.Corners();
    if (!run_->hasPath || run_->corner >= corners.size()) return 0.0f;
    float distance = Vec3::Distance(run_->position, corners[run_->corner]);
    for (size_t i = run_->corner + 1; i < corners.size(); ++i)
        distance += Vec3::Distance(corners[i - 1], corners[i]);
    return distance;
}

bool NavAgent::Warp(const Vector3& position) {
    const std::shared_ptr<NavMeshData>& current = NavMeshService::Get().Mesh();
    NavMeshHit hit;
    if (!IsActiveAndEnabled() || !current || !current->SamplePosition(position, height_, NavArea::AllAreas, hit))
        return false;
    run_->mesh = current;
    run_->meshRevision = current->Revision();
    run_->position = hit.position;
    run_->placed = run_->onMesh = true;
    ResetPath();
    Stop();
    GetNode()->SetPosition(run_->position);
    run_->nodePosition = GetNode()->Position();
    return true;
}

void NavAgent::Stop() {
    run_->velocity = run_->desiredVelocity = Vector3(0.0f);
}

// Leaves the last corner as the target however close it is. Height is ignored, so a corner above
// or below the agent still counts as passed.
void NavAgent::AdvanceCorners(float reach) {
    const auto& corners = run_->path.Corners();
    while (run_->hasPath && run_->corner + 1 < corners.size()) {
        Vector3 across = corners[run_->corner] - run_->position;
        across.y = 0.0f;
        if (glm::length(across) > reach) break;
        ++run_->corner;
    }
}

Vector3 NavAgent::WantedVelocity() const {
    const auto& corners = run_->path.Corners();
    // A stopped agent wants zero velocity but keeps its path; Update slows it at the acceleration
    // instead of halting it at once.
    if (!run_->hasPath || run_->isStopped || run_->corner >= corners.size()) return Vector3(0.0f);
    const float remaining = RemainingDistance();
    // Past this check remaining exceeds stoppingDistance_, so the root below never gets a negative
    // number. With acceleration 8 and stopping distance 0, 1 m left allows 4 m/s, which a speed of
    // 3.5 caps, and 0.25 m left allows 2 m/s.
    if (remaining <= std::max(stoppingDistance_, kArrivalDistance)) return Vector3(0.0f);
    const Vector3 toCorner = corners[run_->corner] - run_->position;
    const float length = glm::length(toCorner);
    if (length < 1e-6f) return Vector3(0.0f);
    // The fastest speed from which the agent can still brake to a stop at the stopping distance.
    const float braking = std::sqrt(2.0f * std::max(acceleration_, 0.0f) * (remaining - stoppingDistance_));
    return toCorner / length * std::min(speed_, braking);
}

void NavAgent::Update() {
    Sync();
    if (!run_->onMesh) return;
    const auto mesh = run_->mesh.lock();
    const float dt = Time::DeltaTime();
    AdvanceCorners(kCornerReach);
    run_->velocity = Vec3::MoveTowards(run_->velocity, WantedVelocity(), std::max(acceleration_, 0.0f) * dt);
    if (dt > 0.0f && Vec3::SqrMagnitude(run_->velocity) > 0.0f) {
        const Vector3 from = run_->position;
        run_->position = mesh->MoveAlongSurface(from, from + run_->velocity * dt, NavArea::AllAreas);
        // Walls take away what the agent could not move.
        run_->velocity = (run_->position - from) / dt;
        // A step can carry the agent past a corner by more than kCornerReach, and it would then
        // turn back. With the step's length as reach, a 0.35 m step passes a corner within 0.35 m.
        AdvanceCorners(std::max(kCornerReach, Vec3::Distance(from, run_->position)));
    }
    Node& node = *GetNode();
    if (updatePosition_ && node.Position() != run_->position) node.SetPosition(run_->position);
    const Vector3 flat(run_->velocity.x, 0.0f, run_->velocity.z);
    if (updateRotation_ && glm::length(flat) > 1e-3f)
        node.SetRotation(Quat::RotateTowards(node.Rotation(), Quat::LookRotation(flat), angularSpeed_ * dt));
    run_->nodePosition = node.Position();
    run_->desiredVelocity = WantedVelocity();
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::NavAgent)
