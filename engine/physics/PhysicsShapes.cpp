// The Bullet solids of our colliders, and the shared tree of each mesh.

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

using namespace bullet;

namespace {}  // namespace

// Gives the one tree shared by all concave users of a mesh, building it for the first. Each call
// adds a user, which ReleaseShape takes off again.
btBvhTriangleMeshShape* PhysicsWorld::Impl::MeshShape(const std::shared_ptr<const Mesh>& mesh) {
    MeshCacheEntry& e = meshes[mesh.get()];
    if (!e.shape) {
        // Bullet reads the mesh's arrays in place, so the entry keeps the mesh alive. That also
        // stops its address, the key of the table, from being reused by another mesh.
        e.mesh = mesh;
        auto* indices = const_cast<int*>(mesh->indices.data());
        auto* vertices = const_cast<btScalar*>(reinterpret_cast<const btScalar*>(mesh->vertices.data()));
        static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "mesh vertices are read in place");
        e.triangles = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh->TriangleCount()), indices, static_cast<int>(3 * sizeof(int)),
            static_cast<int>(mesh->vertices.size()), vertices, static_cast<int>(sizeof(Vector3)));
        e.shape = std::make_unique<btBvhTriangleMeshShape>(e.triangles.get(), true);
    }
    ++e.users;
    return e.shape.get();
}

// Builds the solid from p.placed, which must be up to date. The caller owns the result and frees
// it through ReleaseShape; a None shape gives null.
btCollisionShape* PhysicsWorld::Impl::MakeShape(ColliderProxy& p, bool dynamicOwner) {
    const WorldShape& s = p.placed;
    btCollisionShape* shape = nullptr;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            btVector3 half = ToBt(s.halfExtents);
            auto* box = new btBoxShape(half);
            btScalar smallest = std::min({half.x(), half.y(), half.z()});
            // A fifth of the smallest half extent, kept between 0.0001 and 0.04: 0.05 gives 0.01,
            // while 0.5 would give 0.1 and is cut to 0.04.
            box->setMargin(std::max(btScalar(1e-4), std::min(btScalar(0.04), smallest * btScalar(0.2))));
            shape = box;
            break;
        }
        case ColliderShape::Kind::Sphere:
            shape = new btSphereShape(static_cast<btScalar>(s.radius));
            break;
        case ColliderShape::Kind::Capsule: {
            // Bullet takes a capsule's full height between the cap centres, hence the doubling.
            // The cylinder below takes half extents and is not doubled.
            auto r = static_cast<btScalar>(s.radius), h = static_cast<btScalar>(2.0 * s.halfHeight);
            shape = s.axis == 0   ? new btCapsuleShapeX(r, h)
                    : s.axis == 2 ? static_cast<btCapsuleShape*>(new btCapsuleShapeZ(r, h))
                                  : new btCapsuleShape(r, h);
            break;
        }
        case ColliderShape::Kind::Cylinder: {
            auto r = static_cast<btScalar>(s.radius), h = static_cast<btScalar>(s.halfHeight);
            if (s.axis == 0)
                shape = new btCylinderShapeX(btVector3(h, r, r));
            else if (s.axis == 2)
                shape = new btCylinderShapeZ(btVector3(r, r, h));
            else
                shape = new btCylinderShape(btVector3(r, h, r));
            shape->setMargin(
                std::max(btScalar(1e-4), std::min({btScalar(0.04), r * btScalar(0.2), h * btScalar(0.2)})));
            break;
        }
        case ColliderShape::Kind::Mesh: {
            Vector3 scale = p.scale;
            if (dynamicOwner) {
                // A moving body cannot carry a concave mesh: it collides as the hull of its points.
                auto* hull = new btConvexHullShape();
                // The scale goes into the points themselves. `false` puts off the bounding box,
                // which is then computed once after the last point.
                for (const Vector3& v : p.shape.mesh->vertices)
                    hull->addPoint(ToBt(v * scale), false);
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                shape = hull;
            } else {
                // The scale sits in a wrapper of this collider's own, so users of one mesh at
                // different scales share a single tree.
                shape = new btScaledBvhTriangleMeshShape(MeshShape(p.shape.mesh), ToBt(scale));
                // Tells the queries to use the tree, and ReleaseShape to give up its share of it.
                p.cachedMesh = p.shape.mesh.get();
            }
            break;
        }
        case ColliderShape::Kind::None:
            return nullptr;
    }
    shape->setUserPointer(&p);
    return shape;
}

void PhysicsWorld::Impl::ReleaseShape(ColliderProxy& p) {
    // The solid goes first, because a scaled mesh solid refers to the shared tree that may be
    // erased below.
    delete p.solid;
    p.solid = nullptr;
    if (p.cachedMesh) {
        auto it = meshes.find(p.cachedMesh);
        // The last user takes the entry with it, and so the tree and its hold on the mesh.
        if (it != meshes.end() && --it->second.users <= 0) meshes.erase(it);
        p.cachedMesh = nullptr;
    }
}

}  // namespace engine
