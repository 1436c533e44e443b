#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

// A collider's shape placed in the world, in double precision so that long rays stay exact.
struct WorldShape {
    ColliderShape::Kind kind = ColliderShape::Kind::None;
    glm::dvec3 position{0.0};  // centre (for a mesh: the node's origin)
    glm::dquat rotation{1.0, 0.0, 0.0, 0.0};
    glm::dvec3 halfExtents{0.0};  // box
    double radius = 0.0;          // sphere, capsule, cylinder
    double halfHeight = 0.0;      // capsule: half the segment between the cap centres; cylinder: half its height
    int axis = 1;                 // capsule, cylinder
    glm::dmat4 meshToWorld{1.0};  // mesh: node-local to world, scale included
    const Mesh* mesh = nullptr;

    // `scale` is the node's lossy scale; position and rotation are its world pose.
    static WorldShape Place(const ColliderShape& shape, const Vector3& position, const Quaternion& rotation,
                            const Vector3& scale);
    glm::dvec3 Axis() const;
};

struct ShapeHit {
    double distance = 0.0;
    glm::dvec3 point{0.0};
    glm::dvec3 normal{0.0};
    int triangle = -1;
};

// Exact tests on placed shapes. Rays take a unit direction; a shape that contains the origin is not hit.
class ShapeGeometry {
public:
    static bool Raycast(const WorldShape& s, const glm::dvec3& origin, const glm::dvec3& dir, double maxDistance,
                        ShapeHit& hit);
    // A sphere of `radius` swept from `origin`; the caller has made sure it does not overlap the shape at the start.
    // Cylinders are not handled here.
    static bool SphereCast(const WorldShape& s, const glm::dvec3& origin, const glm::dvec3& dir, double radius,
                           double maxDistance, ShapeHit& hit);
    // The point of the shape nearest to p (p itself inside a solid); meshes by their triangles.
    static glm::dvec3 ClosestPoint(const WorldShape& s, const glm::dvec3& p);
    static Bounds Aabb(const WorldShape& s);
    static double Volume(const WorldShape& s);

    // Triangle helpers, in world space. A ray or sphere meets a triangle only from its front side.
    static bool RayTriangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::dvec3& origin,
                            const glm::dvec3& dir, double maxDistance, ShapeHit& hit);
    static bool SphereCastTriangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c,
                                   const glm::dvec3& origin, const glm::dvec3& dir, double radius, double maxDistance,
                                   ShapeHit& hit);
    static glm::dvec3 ClosestPointOnTriangle(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b,
                                             const glm::dvec3& c);
};

}  // namespace engine
