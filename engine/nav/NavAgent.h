#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RunTimeState.h"
#include "engine/nav/NavMeshPath.h"

#include <memory>

namespace engine {

class NavMeshData;

// Moves its node along a path on the current navigation mesh, in Update on game time: it accelerates toward the
// next corner at up to Speed, brakes so as to stop StoppingDistance short of the end, and turns its node toward
// its motion at AngularSpeed. The agent stands on the mesh when the mesh lies within its Height of its node; a
// node moved by hand (or by another component) places the agent anew there and plans its path again. Paths are
// planned at once (never pending) for the one agent size the mesh was baked for; Radius, Height and
// AvoidancePriority do not change the path, and agents do not steer round each other.
class NavAgent : public Component {
public:
    NavAgent() = default;
    NavAgent(const NavAgent&);
    ~NavAgent() override;

    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float AngularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration) { acceleration_ = acceleration; }
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance) { stoppingDistance_ = distance; }
    int AvoidancePriority() const { return avoidancePriority_; }
    void SetAvoidancePriority(int priority) { avoidancePriority_ = priority; }
    // Whether the agent moves its node, and turns it.
    bool UpdatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool update) { updatePosition_ = update; }
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }

    // Plans a path from where the agent stands to the target. False, keeping the present path, when the agent is
    // off the mesh or the target is too far from it; an unreachable target gives a partial path.
    bool SetDestination(const Vector3& target);
    const Vector3& Destination() const { return run_->destination; }
    void ResetPath();
    // Corners as planned; the first is where the agent stood when it planned.
    const NavMeshPath& Path() const { return run_->path; }
    bool HasPath() const { return run_->hasPath; }
    bool PathPending() const { return false; }
    // Along the path from the agent's position to its end; 0 without a path.
    float RemainingDistance() const;
    bool IsStopped() const { return run_->isStopped; }
    void SetIsStopped(bool stopped) { run_->isStopped = stopped; }
    // The velocity the agent wants toward its next corner, and the one it moves with.
    const Vector3& DesiredVelocity() const { return run_->desiredVelocity; }
    const Vector3& Velocity() const { return run_->velocity; }
    // Where the agent stands on the mesh (also while it does not move its node).
    const Vector3& NextPosition() const { return run_->position; }
    bool IsOnNavMesh() const { return run_->onMesh; }
    // Places the agent (and its node) at the mesh point nearest to `position`, dropping its path. False when the
    // mesh is not within the agent's Height there.
    bool Warp(const Vector3& position);

private:
    // Placing on and leaving the mesh belong to the engine: a subclass's OnEnable/OnDisable cannot skip them.
    void EngineEnable() final;
    void EngineDisable() final;
    void Update() override;
    // Follows the mesh and the node: a new mesh, carving, or a node moved from where the agent left it place the
    // agent anew and plan again.
    void Sync();
    bool Place(const NavMeshData& mesh, const Vector3& near);
    void Replan();
    void AdvanceCorners(float reach);
    Vector3 WantedVelocity() const;
    void Stop();

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    int avoidancePriority_ = 50;
    bool updatePosition_ = true;
    bool updateRotation_ = true;

    // Where the agent stands and goes: a copy is placed and given a destination afresh.
    struct Travel {
        std::weak_ptr<const NavMeshData> mesh;
        int meshRevision = 0;
        bool placed = false;
        bool onMesh = false;
        Vector3 position{0.0f};
        Vector3 nodePosition{0.0f};  // where the agent last saw or put its node
        Vector3 destination{0.0f};
        bool hasDestination = false;
        bool hasPath = false;
        bool isStopped = false;
        NavMeshPath path;
        size_t corner = 0;  // the corner the agent is heading for
        Vector3 velocity{0.0f};
        Vector3 desiredVelocity{0.0f};
    };
    RunTimeState<Travel> run_;
};

}  // namespace engine
