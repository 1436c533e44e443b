#pragma once

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class FixedJoint;
class Node;
class RigidBody;

struct QueryFilter {
    int32_t layerMask = Physics::kDefaultRaycastLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
    const RigidBody* ignoreBody = nullptr;  // colliders of this body are not seen
};

// The runtime's physics: a Bullet world behind our own bodies, colliders, wheels, joints, queries and reports.
// Made on first use; it steps once per fixed step after FixedUpdate, then delivers the step's reports.
class PhysicsWorld : public EngineService {
public:
    // The current runtime's world, made when missing.
    static PhysicsWorld& Get();
    // The current runtime's world, or none.
    static PhysicsWorld* Find();

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, const QueryFilter& filter,
                 RaycastHit& hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       const QueryFilter& filter);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    const QueryFilter& filter, RaycastHit& hit);
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, const QueryFilter& filter);

    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    Vector3 Gravity() const;
    void SetGravity(const Vector3& g);
    void SyncTransforms();
    // Builds what was added or changed since the last step or query.
    void Flush();
    // Moves the body's solid to where its node now is.
    void SyncBody(RigidBody& body);

    // One simulation step of `dt` seconds with its reports; the runtime's physics hook calls it.
    void Step(float dt);

    // What the world holds as the last step left it, for benchmarks that check a twin scene did the same work.
    struct Work {
        int64_t contactPoints = 0;   // manifold points within touching distance
        int64_t wheelsTouching = 0;  // wheels whose ray met ground
        int64_t bodiesAsleep = 0;    // moving bodies asleep
        int64_t bodiesAwake = 0;
    };
    Work CurrentWork() const;
    // Wall time spent in this world's steps since it was made: in all, and in the Bullet step alone.
    struct StepTimes {
        uint64_t steps = 0;
        double stepSeconds = 0.0;
        double bulletSeconds = 0.0;
    };
    StepTimes Times() const;

    // The nearest registered body on the node or up its parent chain.
    static RigidBody* FindOwner(const Node* node);

    // Registration, called by the physics components as they come and go.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Changed(Collider& c);
    void Add(RigidBody& b);
    void Remove(RigidBody& b);
    // Its solid is rebuilt (the centre of mass moved).
    void Changed(RigidBody& b);
    // Mass, gravity, frozen axes or kinematic state changed: set on the Bullet body in place.
    void SettingsChanged(RigidBody& b);
    void Add(FixedJoint& j);
    void Remove(FixedJoint& j);
    void Changed(FixedJoint& j);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
