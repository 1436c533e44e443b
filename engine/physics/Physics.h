#pragma once

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;

// Whether a query reports trigger colliders. Queries see triggers unless told not to.
enum class QueryTriggerInteraction { Collide, Ignore };

// Queries and settings of the current runtime's physics world. A query sees the world as the last physics step
// left it, plus every collider created, enabled or edited since and every body posed through its RigidBody; nodes
// moved by code in between are seen after the next step or SyncTransforms(). A collider that contains the origin
// of a ray (or overlaps the sphere at the start of a sphere cast) is never reported.
class Physics {
public:
    static constexpr int32_t kAllLayers = -1;
    // Every layer but 2, the layer that ray queries skip unless asked for it.
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                        RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Every collider on the ray, each once at its nearest hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The first collider a sphere of `radius` meets moving from `origin` along `direction`.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Every collider touching or inside the sphere, in the order they were enabled.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The layer collision matrix: colliders of two ignored layers neither collide nor trigger each other.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);

    // Brings nodes moved by code into the world now rather than at the next step.
    static void SyncTransforms();
};

}  // namespace engine
