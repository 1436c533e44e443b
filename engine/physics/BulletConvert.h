#pragma once

// Conversions between our vocabulary types and Bullet's, for the physics sources that wrap Bullet only.

#include "engine/core/Math.h"
#include "engine/physics/ShapeGeometry.h"

#include <btBulletDynamicsCommon.h>

namespace engine::bullet {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btVector3 ToBt(const glm::dvec3& v) {
    return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z));
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q) {
    return glm::normalize(Quaternion(q.w(), q.x(), q.y(), q.z()));
}

// Where a placed shape's Bullet frame sits: the centre of a primitive, the node's origin for a mesh.
inline btTransform FrameOf(const WorldShape& s) {
    glm::quat q(s.rotation);
    return btTransform(ToBt(q), ToBt(s.position));
}

}  // namespace engine::bullet
