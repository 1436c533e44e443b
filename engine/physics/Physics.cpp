/*
 * Offers the physics world's queries and settings as static calls that hold no state of their own.
 * Each call fetches the world through PhysicsWorld::Get(), directly or through another overload.
 * Queries pack the layer mask and trigger choice into a QueryFilter, and results come back as the
 * world gives them.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, QueryFilter{layerMask, triggers, nullptr}, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction triggers) {
    // Only the argument order differs from the full overload, so both give the same answer for the
    // same values.
    return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // The full overload needs somewhere to write its hit; this caller wants only the yes or no.
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, layerMask, ignored, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, QueryFilter{layerMask, triggers, nullptr});
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance,
                                          QueryFilter{layerMask, triggers, nullptr}, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    // Unlike the ray queries, the default mask here is every layer, so layer 2 is included unless
    // the caller masks it out.
    return PhysicsWorld::Get().OverlapSphere(position, radius, QueryFilter{layerMask, triggers, nullptr});
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world stores whether two layers do collide, the opposite of this question, hence the
    // negation here and in GetIgnoreLayerCollision: ignore = true stores false, which reads back
    // as true.
    PhysicsWorld::Get().SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::Get().LayersCollide(layerA, layerB);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::Get().Gravity();
}

void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Get().SetGravity(g);
}

void Physics::SyncTransforms() {
    // Call this after moving nodes by code when a query in the same step must see their new poses.
    PhysicsWorld::Get().SyncTransforms();
}

}  // namespace engine
