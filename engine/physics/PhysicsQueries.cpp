// Queries of the physics world: Bullet's broadphase finds the candidates, our exact tests decide.

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using glm::dvec3;

// An endless ray ends this far away.
constexpr double kFar = 1e5;

// Queries reckon in doubles and round to Bullet's scalar only here, where a value is handed to
// Bullet.
btVector3 ToBt(const dvec3& v) {
    return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z));
}
dvec3 FromBt(const btVector3& v) {
    return dvec3(v.x(), v.y(), v.z());
}

// One leaf of the broadphase is one collision object. A body hands over every solid it carries, so
// a visitor also meets solids whose own box is nowhere near the query and must test each itself.
// The user index has to match what the user pointer holds, since the casts are unchecked.
template <class F>
void VisitObject(const btCollisionObject* o, F& visit) {
    if (o->getUserIndex() == kBodyObject) {
        for (ColliderProxy* s : static_cast<BodyProxy*>(o->getUserPointer())->solids)
            visit(*s);
    } else {
        visit(*static_cast<ColliderProxy*>(o->getUserPointer()));
    }
}

// Hands each triangle Bullet's tree reports to `f` in world space.
class TriangleVisitor : public btTriangleCallback {
public:
    TriangleVisitor(const glm::dmat4& toWorld, std::function<void(const dvec3*, int)> f)
        : toWorld_(toWorld), f_(std::move(f)) {}
    // Bullet hands the corners over in the mesh's own space. They are moved to world space before
    // the exact test, so distances come out in world units whatever the mesh's scale.
    void processTriangle(btVector3* t, int /*partId*/, int triangleIndex) override {
        dvec3 w[3];
        for (int i = 0; i < 3; ++i)
            w[i] = dvec3(toWorld_ * glm::dvec4(FromBt(t[i]), 1.0));
        f_(w, triangleIndex);
    }

private:
    glm::dmat4 toWorld_;
    std::function<void(const dvec3*, int)> f_;
};

// The mesh-local box around a world box.
void LocalBox(const glm::dmat4& toLocal, const dvec3& lo, const dvec3& hi, btVector3& outLo, btVector3& outHi) {
    // Starting inside out makes the first corner set both ends.
    dvec3 mn(std::numeric_limits<double>::infinity()), mx(-std::numeric_limits<double>::infinity());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 5 (binary 101) takes hi.x, lo.y, hi.z. All eight are
        // needed, because under a rotation each of them may become the extreme one.
        dvec3 c(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        dvec3 l(toLocal * glm::dvec4(c, 1.0));
        mn = glm::min(mn, l);
        mx = glm::max(mx, l);
    }
    outLo = ToBt(mn);
    outHi = ToBt(mx);
}

// Normalises the direction, so that distances along it are world units: (0, 0, 2) with a maximum
// of 5 gives (0, 0, 1) and a reach of 5. On false the outputs are left unset and the query has no
// result.
bool Direction(const Vector3& direction, float maxDistance, dvec3& dir, double& reach) {
    double len = glm::length(dvec3(direction));
    // Written as negations so that NaN fails too. A maximum distance of zero passes.
    if (!(len > 0.0) || !(maxDistance >= 0.0f)) return false;
    dir = dvec3(direction) / len;
    // Only infinity is replaced: a finite distance beyond kFar is kept as given.
    reach = std::isinf(maxDistance) ? kFar : static_cast<double>(maxDistance);
    return true;
}

// Narrows to float only after the nearest hit has been chosen in doubles, so rounding cannot
// create ties.
RaycastHit ToRaycastHit(const ShapeHit& h, const ColliderProxy& p) {
    RaycastHit hit;
    hit.point = Vector3(h.point);
    hit.normal = Vector3(h.normal);
    hit.distance = static_cast<float>(h.distance);
    hit.collider = Ref<Collider>(p.collider);
    hit.triangleIndex = h.triangle;
    return hit;
}

// The world's walking stack, or one of its own for a query made from inside another.
struct StackGuard {
    // The first guard takes the shared stack. A query started from inside a visitor finds it busy
    // and walks with local_, leaving the outer walk's pending nodes alone.
    explicit StackGuard(PhysicsWorld::Impl& impl)
        : impl_(impl), owns_(!impl.queryStackBusy), stack(owns_ ? impl.queryStack : local_) {
        impl_.queryStackBusy = true;
    }
    ~StackGuard() {
        // Only the guard that took the shared stack frees it: an inner one ending early must not
        // open it while the outer walk still runs.
        if (owns_) impl_.queryStackBusy = false;
    }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    PhysicsWorld::Impl& impl_;
    bool owns_;
    std::vector<const void*> local_;

public:
    // Declared after owns_ and local_, because members are initialised in that order and this
    // reference is chosen by the one and may refer to the other.
    std::vector<const void*>& stack;
};

// Walks both trees of Bullet's broadphase with our own stack: its own ray and box tests allocate a stack per call.
// `walkFirst(a, b)` tells whether child a is to be walked before its sibling b.
template <class Overlaps, class Visit, class Order>
void WalkBroadphase(btBroadphaseInterface& broadphase, std::vector<const void*>& stack, Overlaps&& overlaps,
                    Visit&& visit, Order&& walkFirst) {
    // The cast is unchecked: the world's broadphase must be a btDbvtBroadphase.
    auto& dbvt = static_cast<btDbvtBroadphase&>(broadphase);
    // Bullet keeps recently moved proxies in one tree and settled ones in the other, so both are
    // walked.
    for (const btDbvt& tree : dbvt.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            auto* node = static_cast<const btDbvtNode*>(stack.back());
            stack.pop_back();
            // Tested when popped, not when pushed: a ray's bound may have shrunk in between, and
            // then the whole branch is dropped here.
            if (!overlaps(node->volume.Mins(), node->volume.Maxs())) continue;
            if (node->isinternal()) {
                // The stack hands back the last pushed first.
                const bool zeroFirst = walkFirst(*node->childs[0], *node->childs[1]);
                // With zeroFirst, child 1 goes in below and child 0 on top, so child 0 is popped
                // next.
                stack.push_back(node->childs[zeroFirst ? 1 : 0]);
                stack.push_back(node->childs[zeroFirst ? 0 : 1]);
            } else {
                auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                VisitObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), visit);
            }
        }
    }
}

}  // namespace

bool PhysicsWorld::Impl::Passes(const ColliderProxy& p, const QueryFilter& f) const {
    // A collider cut loose while reports are delivered is gone for queries too.
    if (p.dirty || !p.solid || !p.collider) return false;
    // A layer is one bit of the mask: layer 3 passes when bit 8 is set.
    if (!((1u << p.layer) & static_cast<uint32_t>(f.layerMask))) return false;
    if (p.trigger && f.triggers == QueryTriggerInteraction::Ignore) return false;
    // A collider without an owner passes this test, as does everything when no body is to be
    // ignored.
    if (f.ignoreBody && p.owner && p.owner->body == f.ignoreBody) return false;
    return true;
}

// Walks the segment from `from` to `to`, grown by `radius`. `bound` points at the caller's nearest
// distance, which `visit` lowers as it finds hits and which is read anew at every node. With a
// null bound the whole segment is searched.
template <class Visit>
void PhysicsWorld::Impl::RayCandidates(const dvec3& from, const dvec3& to, float radius, Visit& visit,
                                       const double* bound) {
    dvec3 d = to - from;
    const double length = glm::length(d);
    dvec3 inv(0.0), pad(0.0);
    bool along[3];
    for (int i = 0; i < 3; ++i) {
        // An axis the segment hardly moves along is not divided by; its slab only asks whether the
        // start lies inside. A segment of no length is thus tested as a point.
        along[i] = std::fabs(d[i]) >= 1e-12;
        inv[i] = along[i] ? 1.0 / d[i] : 0.0;
        // From 0 to 100 on an axis with no radius, the pad is 1e-4 * 101 = 0.0101.
        pad[i] = radius + 1e-4 * (1.0 + std::fabs(from[i]) + std::fabs(to[i]));
    }
    // Slabs of each node's box, grown by the radius and a little for rounding, against the segment up to the
    // nearest hit found so far: a box that begins beyond it holds no nearer hit (a collider's hit lies in its box),
    // and one that begins at it is still tried, so that ties are settled as before.
    auto overlaps = [&](const btVector3& mn, const btVector3& mx) {
        // t0 and t1 are fractions of the segment: a hit at 25 on a length of 100 cuts t1 to 0.25.
        // The length check avoids dividing by zero.
        double t0 = 0.0, t1 = bound && length > 0.0 ? std::min(1.0, *bound / length) : 1.0;
        for (int i = 0; i < 3; ++i) {
            double lo = mn[i] - pad[i], hi = mx[i] + pad[i];
            if (!along[i]) {
                if (from[i] < lo || from[i] > hi) return false;
                continue;
            }
            double a = (lo - from[i]) * inv[i], b = (hi - from[i]) * inv[i];
            // Moving down an axis, the ray meets the high side first.
            if (a > b) std::swap(a, b);
            // The box is met only while the spans of all three axes still share a stretch.
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        return true;
    };
    // The nearer child is walked first, so that the bound shrinks early.
    auto nearerFirst = [&](const btDbvtNode& a, const btDbvtNode& b) {
        // A centre difference that points along the ray means b lies farther on, so a goes first.
        // The order affects only how much is skipped, not which hit wins.
        const btVector3 between = b.volume.Center() - a.volume.Center();
        return between.x() * d.x + between.y() * d.y + between.z() * d.z >= 0.0;
    };
    StackGuard guard(*this);
    WalkBroadphase(*broadphase, guard.stack, overlaps, visit, nearerFirst);
}

// Boxes that merely touch count as overlapping. Colliders come in tree order, so a caller that
// needs a fixed order sorts them itself.
void PhysicsWorld::Impl::BoxCandidates(const Vector3& min, const Vector3& max,
                                       const std::function<void(ColliderProxy&)>& visit) {
    auto overlaps = [&](const btVector3& mn, const btVector3& mx) {
        return mn.x() <= max.x && mx.x() >= min.x && mn.y() <= max.y && mx.y() >= min.y && mn.z() <= max.z &&
               mx.z() >= min.z;
    };
    StackGuard guard(*this);
    WalkBroadphase(*broadphase, guard.stack, overlaps, visit,
                   [](const btDbvtNode&, const btDbvtNode&) { return true; });
}

// Only a concave mesh has cachedMesh set, by MakeShape; other shapes, a moving body's mesh among
// them, go to ShapeGeometry. For a concave mesh the shared tree finds the triangles and the exact
// test picks the nearest.
bool PhysicsWorld::Impl::RayCollider(const ColliderProxy& p, const dvec3& origin, const dvec3& dir, double maxDistance,
                                     ShapeHit& hit) {
    if (p.shape.kind != ColliderShape::Kind::Mesh || !p.cachedMesh)
        return ShapeGeometry::Raycast(p.placed, origin, dir, maxDistance, hit);
    auto it = meshes.find(p.cachedMesh);
    if (it == meshes.end()) return false;
    bool found = false;
    double best = maxDistance;
    TriangleVisitor tv(p.placed.meshToWorld, [&](const dvec3* w, int index) {
        ShapeHit h;
        // Of two triangles hit at the same distance the lower index wins, so the answer does not
        // hang on the tree's order. hit.triangle is read only once a hit has been stored.
        if (ShapeGeometry::RayTriangle(w[0], w[1], w[2], origin, dir, best, h) &&
            (!found || h.distance < best || (h.distance == best && index < hit.triangle))) {
            hit = h;
            hit.triangle = index;
            best = h.distance;
            found = true;
        }
    });
    // The shared tree is unscaled and in mesh space, so the ray is taken there to find triangles.
    // The hit itself is measured in world space.
    glm::dmat4 toLocal = glm::inverse(p.placed.meshToWorld);
    dvec3 from(toLocal * glm::dvec4(origin, 1.0)), to(toLocal * glm::dvec4(origin + dir * maxDistance, 1.0));
    it->second.shape->performRaycast(&tv, ToBt(from), ToBt(to));
    return found;
}

// Finds how far a sphere's centre travels before it touches the collider: by Bullet's cast for a
// cylinder, by the shared tree for a concave mesh, by ShapeGeometry for the rest.
bool PhysicsWorld::Impl::SphereCastCollider(const ColliderProxy& p, const dvec3& origin, const dvec3& dir,
                                            double radius, double maxDistance, ShapeHit& hit) {
    if (p.shape.kind == ColliderShape::Kind::Cylinder) {
        // The sphere grown by a flat-ended cylinder has a torus rim: Bullet's GJK cast measures it.
        btSphereShape sphere(static_cast<btScalar>(radius));
        btVoronoiSimplexSolver simplex;
        btGjkConvexCast cast(&sphere, static_cast<const btConvexShape*>(p.solid), &simplex);
        btConvexCast::CastResult result;
        result.m_fraction = btScalar(1);
        btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
        glm::quat q(p.placed.rotation);
        btTransform at(btQuaternion(q.x, q.y, q.z, q.w), ToBt(p.placed.position));
        // The cylinder stands still, so its start and end pose are the same.
        if (!cast.calcTimeOfImpact(from, to, at, at, result) || result.m_fraction > btScalar(1)) return false;
        dvec3 n = FromBt(result.m_normal);
        if (glm::length(n) > 0.0) n = glm::normalize(n);
        // The normal is made to face against the motion, as the contact point below relies on it.
        if (glm::dot(n, dir) > 0.0) n = -n;
        hit.distance = result.m_fraction * maxDistance;
        hit.normal = n;
        // From the sphere's centre at the hit, one radius against the normal. Going 2 along +x
        // with radius 0.5 and normal (-1, 0, 0), the point is at x = 2.5.
        hit.point = origin + dir * hit.distance - n * radius;
        hit.triangle = -1;
        return true;
    }
    if (p.shape.kind != ColliderShape::Kind::Mesh || !p.cachedMesh)
        return ShapeGeometry::SphereCast(p.placed, origin, dir, radius, maxDistance, hit);
    auto it = meshes.find(p.cachedMesh);
    if (it == meshes.end()) return false;
    bool found = false;
    double best = maxDistance;
    TriangleVisitor tv(p.placed.meshToWorld, [&](const dvec3* w, int index) {
        ShapeHit h;
        if (ShapeGeometry::SphereCastTriangle(w[0], w[1], w[2], origin, dir, radius, best, h) &&
            (!found || h.distance < best || (h.distance == best && index < hit.triangle))) {
            hit = h;
            hit.triangle = index;
            best = h.distance;
            found = true;
        }
    });
    dvec3 end = origin + dir * maxDistance;
    btVector3 lo, hi;
    // The box holds the sphere at both ends of its path and so everywhere between. It may bring in
    // triangles off the path, which the exact test rejects.
    LocalBox(glm::inverse(p.placed.meshToWorld), glm::min(origin, end) - dvec3(radius),
             glm::max(origin, end) + dvec3(radius), lo, hi);
    it->second.shape->processAllTriangles(&tv, lo, hi);
    return found;
}

// For a concave mesh only triangles near the box of half size `within` are measured, so a result
// above `within` means no more than "farther than that". Callers compare it with that same limit.
double PhysicsWorld::Impl::DistanceTo(const ColliderProxy& p, const dvec3& point, double within) {
    if (p.shape.kind != ColliderShape::Kind::Mesh || !p.cachedMesh)
        return glm::length(ShapeGeometry::ClosestPoint(p.placed, point) - point);
    auto it = meshes.find(p.cachedMesh);
    // Without its tree the mesh counts as out of reach.
    if (it == meshes.end()) return std::numeric_limits<double>::infinity();
    double best = std::numeric_limits<double>::infinity();
    TriangleVisitor tv(p.placed.meshToWorld, [&](const dvec3* w, int) {
        best = std::min(best, glm::length(ShapeGeometry::ClosestPointOnTriangle(point, w[0], w[1], w[2]) - point));
    });
    btVector3 lo, hi;
    LocalBox(glm::inverse(p.placed.meshToWorld), point - dvec3(within), point + dvec3(within), lo, hi);
    it->second.shape->processAllTriangles(&tv, lo, hi);
    return best;
}

// Finds the nearest hit, either through the broadphase or among the colliders listed in `among`,
// as the wheels do with those they gathered beforehand. `out` is written only on a hit.
bool PhysicsWorld::Impl::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                 const QueryFilter& f, RaycastHit& out, const std::vector<ColliderProxy*>* among) {
    dvec3 dir;
    double reach;
    if (!Direction(direction, maxDistance, dir, reach)) return false;
    dvec3 o(origin);
    const ColliderProxy* best = nullptr;
    ShapeHit bestHit;
    double bound = reach;
    auto visit = [&](ColliderProxy& p) {
        if (!Passes(p, f)) return;
        ShapeHit h;
        if (!RayCollider(p, o, dir, bound, h)) return;
        // Equal distances go to the collider with the lower order, whichever was visited first.
        if (!best || h.distance < bestHit.distance || (h.distance == bestHit.distance && p.order < best->order)) {
            best = &p;
            bestHit = h;
            bound = h.distance;
        }
    };
    if (among) {
        for (ColliderProxy* p : *among)
            visit(*p);
    } else {
        // `bound` is passed by address, so each nearer hit also cuts the walk short.
        RayCandidates(o, o + dir * reach, 0.0f, visit, &bound);
    }
    if (!best) return false;
    out = ToRaycastHit(bestHit, *best);
    return true;
}

// Gives at most one hit per collider, its nearest. No bound is passed, since a near hit must not
// hide those behind it.
std::vector<RaycastHit> PhysicsWorld::Impl::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                       float maxDistance, const QueryFilter& f) {
    std::vector<RaycastHit> out;
    dvec3 dir;
    double reach;
    if (!Direction(direction, maxDistance, dir, reach)) return out;
    dvec3 o(origin);
    std::vector<std::pair<ShapeHit, const ColliderProxy*>> hits;
    auto visit = [&](ColliderProxy& p) {
        if (!Passes(p, f)) return;
        ShapeHit h;
        if (RayCollider(p, o, dir, reach, h)) hits.emplace_back(h, &p);
    };
    RayCandidates(o, o + dir * reach, 0.0f, visit);
    // Ties are settled by order, so the list does not depend on how the trees were walked.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance
                                                    : a.second->order < b.second->order;
    });
    out.reserve(hits.size());
    for (auto& [h, p] : hits)
        out.push_back(ToRaycastHit(h, *p));
    return out;
}

bool PhysicsWorld::Impl::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                    const QueryFilter& f, RaycastHit& out) {
    // A radius that is zero, negative or NaN casts a plain ray.
    if (!(radius > 0.0f)) return Raycast(origin, direction, maxDistance, f, out);
    dvec3 dir;
    double reach;
    if (!Direction(direction, maxDistance, dir, reach)) return false;
    dvec3 o(origin);
    double r = radius;
    const ColliderProxy* best = nullptr;
    ShapeHit bestHit;
    double bound = reach;
    auto visit = [&](ColliderProxy& p) {
        if (!Passes(p, f)) return;
        // Strictly less: a collider that the sphere just touches at the start is still cast
        // against.
        if (DistanceTo(p, o, r) < r) return;  // overlapping at the start
        ShapeHit h;
        if (!SphereCastCollider(p, o, dir, r, bound, h)) return;
        if (!best || h.distance < bestHit.distance || (h.distance == bestHit.distance && p.order < best->order)) {
            best = &p;
            bestHit = h;
            bound = h.distance;
        }
    };
    RayCandidates(o, o + dir * reach, radius, visit, &bound);
    if (!best) return false;
    out = ToRaycastHit(bestHit, *best);
    return true;
}

std::vector<Collider*> PhysicsWorld::Impl::OverlapSphere(const Vector3& position, float radius, const QueryFilter& f) {
    std::vector<const ColliderProxy*> found;
    // A negative or NaN radius finds nothing; zero asks which colliders hold the point.
    if (!(radius >= 0.0f)) return {};
    dvec3 c(position);
    auto visit = [&](ColliderProxy& p) {
        // Touching counts here. The exact distance is needed because the box below reaches past
        // the sphere: for radius 1 its corners are about 1.73 away.
        if (Passes(p, f) && DistanceTo(p, c, radius) <= radius) found.push_back(&p);
    };
    Vector3 r(radius);
    BoxCandidates(position - r, position + r, visit);
    std::sort(found.begin(), found.end(), [](const auto* a, const auto* b) { return a->order < b->order; });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const ColliderProxy* p : found)
        out.push_back(p->collider);
    return out;
}

}  // namespace engine
