/*
 * Answers ray casts, sphere casts, nearest-point, bounds and volume queries on collider shapes.
 * WorldShape::Place first bakes a node's pose and scale into world-space sizes, and
 * ShapeGeometry's queries then switch on the stored kind. The ray helpers write t and n only when
 * they return true, and take a maximum distance, so callers testing several pieces pass in the
 * best distance so far and keep the nearest hit. A sphere cast is reduced to a ray cast by growing
 * the target by the moving sphere's radius. Directions must have unit length, since the sphere and
 * capsule solutions drop the squared length of d.
 */
#include "engine/physics/ShapeGeometry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using glm::dvec3;
constexpr double kInf = std::numeric_limits<double>::infinity();
// Compared with single components of a unit direction and also with qa, a squared length. For qa
// it therefore means a perpendicular part shorter than 1e-6.
constexpr double kParallel = 1e-12;

dvec3 Unit(int axis) {
    dvec3 u(0.0);
    u[axis] = 1.0;
    return u;
}

// Entry of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(const dvec3& o, const dvec3& d, const dvec3& c, double r, double maxT, double& t, dvec3& n) {
    // With d of unit length the hit solves t*t + 2*b*t + cc = 0, so the roots are -b ± sqrt(b*b -
    // cc). From (0,0,-5) along +z at a sphere of radius 1 around the origin, b = -5, cc = 24, disc
    // = 1 and t = 4.
    dvec3 m = o - c;
    double b = glm::dot(m, d);
    double cc = glm::dot(m, m) - r * r;
    // An origin exactly on the surface gives cc = 0 and passes; if the ray does not point
    // outwards, the hit is at t = 0.
    if (cc < 0.0) return false;
    if (b > 0.0) return false;
    double disc = b * b - cc;
    if (disc < 0.0) return false;
    // Rounding can push the root of a touching start slightly below zero, so it is clamped.
    double hitT = std::max(0.0, -b - std::sqrt(disc));
    if (hitT > maxT) return false;
    t = hitT;
    // A sphere of radius zero has no surface direction to divide out, so the normal faces back
    // along the ray.
    n = r > 0.0 ? (o + d * t - c) / r : -d;
    return true;
}

// Projects p onto a-b and clamps to the ends: 0 at a, 1 at b. A segment of zero length yields 0,
// which avoids dividing by zero.
double SegmentParam(const dvec3& p, const dvec3& a, const dvec3& b) {
    dvec3 ab = b - a;
    double len2 = glm::dot(ab, ab);
    return len2 > 0.0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
}

// Entry of a ray into a capsule around segment a-b; false when it misses or starts inside.
bool RayCapsule(const dvec3& o, const dvec3& d, const dvec3& a, const dvec3& b, double r, double maxT, double& t,
                dvec3& n) {
    // The containment test covers the capsule as a whole. The end spheres alone would not notice
    // an origin in the middle section and could report a hit on a cap from within.
    dvec3 closest = a + (b - a) * SegmentParam(o, a, b);
    if (glm::dot(o - closest, o - closest) < r * r) return false;
    bool found = false;
    double best = maxT;
    dvec3 bestN(0.0);
    double st;
    dvec3 sn;
    // The capsule is the union of two spheres and a side wall. From an outside origin the earliest
    // entry into any of them is the entry into the whole, so each test is limited by the best
    // found so far.
    if (RaySphere(o, d, a, r, best, st, sn)) found = true, best = st, bestN = sn;
    if (RaySphere(o, d, b, r, best, st, sn)) found = true, best = st, bestN = sn;
    dvec3 ab = b - a;
    double len = glm::length(ab);
    if (len > 0.0) {
        dvec3 u = ab / len;
        dvec3 m = o - a;
        double md = glm::dot(m, u), nd = glm::dot(d, u);
        // Removing the parts along the axis turns the side wall into a circle test in the plane
        // across it. qb is half the usual linear coefficient, so the factors 2 and 4 vanish from
        // the formula.
        dvec3 mp = m - u * md, dp = d - u * nd;
        double qa = glm::dot(dp, dp), qb = glm::dot(mp, dp), qc = glm::dot(mp, mp) - r * r;
        // A ray along the axis, or one starting within the endless cylinder around it, can only
        // enter through an end sphere, so the wall is skipped.
        if (qa > kParallel && qc >= 0.0) {
            double disc = qb * qb - qa * qc;
            if (disc >= 0.0) {
                double ct = (-qb - std::sqrt(disc)) / qa;
                // Position of the wall hit along the axis, measured from a. Outside 0 to len the
                // wall does not exist and the end spheres decide.
                double along = md + ct * nd;
                if (ct >= 0.0 && ct <= best && along >= 0.0 && along <= len) {
                    found = true;
                    best = ct;
                    bestN = (mp + dp * ct) / r;
                }
            }
        }
    }
    if (!found) return false;
    t = best;
    n = bestN;
    return true;
}

// Slab test of a ray in the box's own frame; false when it misses or starts inside.
bool RayBoxLocal(const dvec3& o, const dvec3& d, const dvec3& h, double maxT, double& t, dvec3& n) {
    // The ray is inside the box where its spans within the three slabs overlap: from the latest
    // entry to the earliest exit. With h = (1,1,1), o = (-3,0.5,0) and d = (1,0,0), only x limits
    // the span, to 2..4, so t = 2 and n = (-1,0,0).
    double tNear = -kInf, tFar = kInf;
    int nearAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to the slab stays in or out of it for its whole length. Handling it here
        // also avoids dividing by a component near zero.
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        double t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) tNear = t1, nearAxis = i;
        tFar = std::min(tFar, t2);
    }
    // A negative tNear means the origin is already past the entry: inside the box, or with the box
    // behind it. nearAxis stays -1 if no component of d was large enough to test.
    if (nearAxis < 0 || tNear > tFar || tNear < 0.0 || tNear > maxT) return false;
    t = tNear;
    n = dvec3(0.0);
    // The entered face looks against the ray along the axis whose slab was entered last.
    n[nearAxis] = d[nearAxis] > 0.0 ? -1.0 : 1.0;
    return true;
}

// Flat-ended cylinder around axis u through c; false when it misses or starts inside.
bool RayCylinder(const dvec3& o, const dvec3& d, const dvec3& c, const dvec3& u, double hh, double r, double maxT,
                 double& t, dvec3& n) {
    dvec3 m = o - c;
    double md = glm::dot(m, u), nd = glm::dot(d, u);
    dvec3 mp = m - u * md, dp = d - u * nd;
    // Two spans of t are intersected: s between the flat ends and c within the round wall. A span
    // stays infinite when the ray runs parallel to its surfaces and lies between or within them.
    double sNear = -kInf, sFar = kInf;
    if (std::fabs(nd) < kParallel) {
        if (md < -hh || md > hh) return false;
    } else {
        sNear = (-hh - md) / nd;
        sFar = (hh - md) / nd;
        if (sNear > sFar) std::swap(sNear, sFar);
    }
    double cNear = -kInf, cFar = kInf;
    double qa = glm::dot(dp, dp), qb = glm::dot(mp, dp), qc = glm::dot(mp, mp) - r * r;
    // Parallel to the axis the distance from it never changes, so qc alone decides whether the ray
    // is within the wall.
    if (qa < kParallel) {
        if (qc > 0.0) return false;
    } else {
        double disc = qb * qb - qa * qc;
        if (disc < 0.0) return false;
        double sq = std::sqrt(disc);
        cNear = (-qb - sq) / qa;
        cFar = (-qb + sq) / qa;
    }
    double tEnter = std::max(sNear, cNear), tExit = std::min(sFar, cFar);
    if (tEnter > tExit || tEnter < 0.0 || tEnter > maxT) return false;
    t = tEnter;
    // The surface entered last is the one that is hit. On a tie, at the rim, the flat end gives
    // the normal.
    if (sNear >= cNear)
        n = nd > 0.0 ? -u : u;
    else
        n = glm::normalize(mp + dp * t);
    return true;
}

dvec3 ClosestOnSegment(const dvec3& p, const dvec3& a, const dvec3& b) {
    return a + (b - a) * SegmentParam(p, a, b);
}

// Ends of the inner segment, which are the centres of the caps and not the tips of the capsule.
void CapsuleEnds(const WorldShape& s, dvec3& a, dvec3& b) {
    dvec3 u = s.Axis() * s.halfHeight;
    a = s.position - u;
    b = s.position + u;
}

// Sets triangle to -1, so the mesh loops must write their index after the hit has been filled in.
void ToHit(double t, const dvec3& n, const dvec3& origin, const dvec3& dir, ShapeHit& hit) {
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = n;
    hit.triangle = -1;
}

}  // namespace

// Sizes use the absolute scale, while the centre offset and the mesh matrix keep its sign, so a
// negative scale mirrors them.
WorldShape WorldShape::Place(const ColliderShape& shape, const Vector3& position, const Quaternion& rotation,
                             const Vector3& scale) {
    WorldShape w;
    w.kind = shape.kind;
    dvec3 p(position), s(scale), as = glm::abs(dvec3(scale));
    // Kept at unit length because the queries use the conjugate as the inverse, which holds only
    // for unit quaternions.
    w.rotation = glm::normalize(glm::dquat(rotation));
    w.axis = std::clamp(shape.direction, 0, 2);
    // The larger of the two scales across the axis, so a round section stays round under uneven
    // scale. w.axis must be set first.
    double radial = std::max(as[(w.axis + 1) % 3], as[(w.axis + 2) % 3]);
    w.position = p + w.rotation * (s * dvec3(shape.center));
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            w.halfExtents = glm::abs(s * dvec3(shape.size)) * 0.5;
            break;
        case ColliderShape::Kind::Sphere:
            w.radius = shape.radius * std::max({as.x, as.y, as.z});
            break;
        case ColliderShape::Kind::Capsule: {
            w.radius = shape.radius * radial;
            // The height includes both caps, so it is raised to at least the diameter to keep the
            // segment from going negative. For height 2, radius 0.5, axis 1 and scale (1,3,2), the
            // radius becomes 1, h is 6 and halfHeight is 2.
            double h = std::max(shape.height * as[w.axis], 2.0 * w.radius);
            w.halfHeight = h * 0.5 - w.radius;
            break;
        }
        case ColliderShape::Kind::Cylinder:
            w.radius = shape.radius * radial;
            w.halfHeight = shape.height * as[w.axis] * 0.5;
            break;
        case ColliderShape::Kind::Mesh:
            // Replaces the centre computed above: vertices are placed from the node's origin and
            // shape.center is not applied.
            w.position = p;
            // A plain pointer that does not keep the mesh alive, so the mesh must outlive the
            // placed shape.
            w.mesh = shape.mesh.get();
            w.meshToWorld =
                glm::translate(glm::dmat4(1.0), p) * glm::mat4_cast(w.rotation) * glm::scale(glm::dmat4(1.0), s);
            break;
        case ColliderShape::Kind::None:
            break;
    }
    return w;
}

// Unit length, because rotation is normalised in Place. The cylinder and capsule code relies on
// this when projecting onto it.
glm::dvec3 WorldShape::Axis() const {
    return rotation * Unit(axis);
}

bool ShapeGeometry::Raycast(const WorldShape& s, const dvec3& origin, const dvec3& dir, double maxDistance,
                            ShapeHit& hit) {
    double t = 0.0;
    dvec3 n(0.0);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // The ray is turned into the box's frame. Rotation preserves length, so t is also the
            // world distance and only the normal has to be turned back.
            glm::dquat inv = glm::conjugate(s.rotation);
            if (!RayBoxLocal(inv * (origin - s.position), inv * dir, s.halfExtents, maxDistance, t, n)) return false;
            ToHit(t, s.rotation * n, origin, dir, hit);
            return true;
        }
        case ColliderShape::Kind::Sphere:
            if (!RaySphere(origin, dir, s.position, s.radius, maxDistance, t, n)) return false;
            ToHit(t, n, origin, dir, hit);
            return true;
        case ColliderShape::Kind::Capsule: {
            dvec3 a, b;
            CapsuleEnds(s, a, b);
            if (!RayCapsule(origin, dir, a, b, s.radius, maxDistance, t, n)) return false;
            ToHit(t, n, origin, dir, hit);
            return true;
        }
        case ColliderShape::Kind::Cylinder:
            if (!RayCylinder(origin, dir, s.position, s.Axis(), s.halfHeight, s.radius, maxDistance, t, n))
                return false;
            ToHit(t, n, origin, dir, hit);
            return true;
        case ColliderShape::Kind::Mesh: {
            if (!s.mesh) return false;
            bool found = false;
            const auto& v = s.mesh->vertices;
            const auto& idx = s.mesh->indices;
            // Vertices are moved to world space rather than the ray to mesh space, so distances
            // stay true under uneven scale. Indices left over after the last full triple are
            // ignored.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                dvec3 a(s.meshToWorld * glm::dvec4(dvec3(v[idx[i]]), 1.0));
                dvec3 b(s.meshToWorld * glm::dvec4(dvec3(v[idx[i + 1]]), 1.0));
                dvec3 c(s.meshToWorld * glm::dvec4(dvec3(v[idx[i + 2]]), 1.0));
                ShapeHit h;
                // After the first hit its distance becomes the limit, so hit ends up as the
                // nearest one; at equal distance the later triangle wins.
                if (RayTriangle(a, b, c, origin, dir, found ? hit.distance : maxDistance, h)) {
                    hit = h;
                    // The index counts triangles, not indices: i = 6 gives triangle 2.
                    hit.triangle = static_cast<int>(i / 3);
                    found = true;
                }
            }
            return found;
        }
        case ColliderShape::Kind::None:
            return false;
    }
    return false;
}

bool ShapeGeometry::SphereCast(const WorldShape& s, const dvec3& origin, const dvec3& dir, double radius,
                               double maxDistance, ShapeHit& hit) {
    double t = 0.0;
    dvec3 n(0.0);
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            // The centre of the moving sphere is the ray. For a target of radius 1 at the origin
            // and a moving radius of 0.5 from (0,0,-5) along +z, the grown radius is 1.5 and t =
            // 3.5.
            if (!RaySphere(origin, dir, s.position, s.radius + radius, maxDistance, t, n)) return false;
            break;
        case ColliderShape::Kind::Capsule: {
            dvec3 a, b;
            CapsuleEnds(s, a, b);
            if (!RayCapsule(origin, dir, a, b, s.radius + radius, maxDistance, t, n)) return false;
            break;
        }
        case ColliderShape::Kind::Box: {
            // The box grown by the sphere: three slabs grown across one face pair each, and a capsule on every edge.
            glm::dquat inv = glm::conjugate(s.rotation);
            dvec3 o = inv * (origin - s.position), d = inv * dir, h = s.halfExtents;
            bool found = false;
            double best = maxDistance, ct;
            dvec3 cn;
            for (int i = 0; i < 3; ++i) {
                dvec3 grown = h;
                grown[i] += radius;
                if (RayBoxLocal(o, d, grown, best, ct, cn)) found = true, best = ct, n = cn;
            }
            for (int i = 0; i < 3; ++i) {
                int j = (i + 1) % 3, k = (i + 2) % 3;
                // The bits of corner choose the signs on the two other axes, giving four edges per
                // axis and twelve in all. For i = 0 and corner = 1 the edge runs along x at y =
                // +h.y, z = -h.z.
                for (int corner = 0; corner < 4; ++corner) {
                    dvec3 a(0.0);
                    a[j] = corner & 1 ? h[j] : -h[j];
                    a[k] = corner & 2 ? h[k] : -h[k];
                    dvec3 b = a;
                    a[i] = -h[i];
                    b[i] = h[i];
                    if (RayCapsule(o, d, a, b, radius, best, ct, cn)) found = true, best = ct, n = cn;
                }
            }
            if (!found) return false;
            t = best;
            // Both loops work in the box's frame, so the winning normal is rotated once at the
            // end.
            n = s.rotation * n;
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!s.mesh) return false;
            bool found = false;
            const auto& v = s.mesh->vertices;
            const auto& idx = s.mesh->indices;
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                dvec3 a(s.meshToWorld * glm::dvec4(dvec3(v[idx[i]]), 1.0));
                dvec3 b(s.meshToWorld * glm::dvec4(dvec3(v[idx[i + 1]]), 1.0));
                dvec3 c(s.meshToWorld * glm::dvec4(dvec3(v[idx[i + 2]]), 1.0));
                ShapeHit h;
                // The triangle test fills in distance, normal and contact point itself, so this
                // case returns without reaching the shared code below the switch.
                if (SphereCastTriangle(a, b, c, origin, dir, radius, found ? hit.distance : maxDistance, h)) {
                    hit = h;
                    hit.triangle = static_cast<int>(i / 3);
                    found = true;
                }
            }
            return found;
        }
        case ColliderShape::Kind::Cylinder:
        case ColliderShape::Kind::None:
            return false;
    }
    hit.distance = t;
    hit.normal = n;
    // At distance t the sphere's centre is one radius off the surface, so the contact point lies
    // back along the normal. In the example above the centre stops at z = -1.5 and the point is at
    // z = -1.
    hit.point = origin + dir * t - n * radius;
    hit.triangle = -1;
    return true;
}

bool ShapeGeometry::RayTriangle(const dvec3& a, const dvec3& b, const dvec3& c, const dvec3& origin, const dvec3& dir,
                                double maxDistance, ShapeHit& hit) {
    dvec3 e1 = b - a, e2 = c - a;
    dvec3 n = glm::cross(e1, e2);
    // The front is the side from which a, b, c run counter-clockwise. A triangle without area has
    // a zero normal and is rejected here too.
    double facing = glm::dot(n, dir);
    if (facing >= 0.0) return false;  // from behind or along the plane
    dvec3 p = glm::cross(dir, e2);
    double det = glm::dot(e1, p);
    // det equals -facing, so it is positive here; a vanishing value would overflow the division.
    if (std::fabs(det) < 1e-300) return false;
    double invDet = 1.0 / det;
    dvec3 s = origin - a;
    double u = glm::dot(s, p) * invDet;
    if (u < 0.0 || u > 1.0) return false;
    dvec3 q = glm::cross(s, e1);
    double v = glm::dot(dir, q) * invDet;
    // The weight of a is 1 - u - v, so u + v above 1 lies beyond the edge b-c.
    if (v < 0.0 || u + v > 1.0) return false;
    double t = glm::dot(e2, q) * invDet;
    if (t < 0.0 || t > maxDistance) return false;
    ToHit(t, glm::normalize(n), origin, dir, hit);
    return true;
}

bool ShapeGeometry::SphereCastTriangle(const dvec3& a, const dvec3& b, const dvec3& c, const dvec3& origin,
                                       const dvec3& dir, double radius, double maxDistance, ShapeHit& hit) {
    dvec3 n = glm::cross(b - a, c - a);
    double len = glm::length(n);
    if (len <= 0.0) return false;
    // Must be normalised before it is scaled by radius, or the face would be shifted by the wrong
    // distance.
    n /= len;
    // Rejects the whole triangle, edges included, so a sphere coming from behind does not catch on
    // the rim.
    if (glm::dot(n, dir) >= 0.0) return false;
    bool found = false;
    double best = maxDistance, t;
    dvec3 bestN(0.0), cn;
    // The sphere touches the face when its centre reaches the plane shifted by one radius towards
    // the front.
    dvec3 off = n * radius;
    ShapeHit face;
    if (RayTriangle(a + off, b + off, c + off, origin, dir, best, face)) found = true, best = face.distance, bestN = n;
    const dvec3* corners[3] = {&a, &b, &c};
    // Capsules around the three edges cover contacts with the rim, and their round ends cover the
    // corners.
    for (int i = 0; i < 3; ++i)
        if (RayCapsule(origin, dir, *corners[i], *corners[(i + 1) % 3], radius, best, t, cn))
            found = true, best = t, bestN = cn;
    if (!found) return false;
    hit.distance = best;
    hit.normal = bestN;
    hit.point = origin + dir * best - bestN * radius;
    return true;
}

// Finds which region p projects into: a corner, an edge or the face. The order matters, since each
// test relies on the earlier regions having been ruled out.
glm::dvec3 ShapeGeometry::ClosestPointOnTriangle(const dvec3& p, const dvec3& a, const dvec3& b, const dvec3& c) {
    dvec3 ab = b - a, ac = c - a, ap = p - a;
    double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) return a;
    dvec3 bp = p - b;
    double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) return b;
    // vc is the unscaled weight of c, and zero or less puts p on or beyond edge a-b. For a =
    // (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,3), d1 = 2, d3 = -2 and vc = -8, so the
    // result is (1,0,0).
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return a + ab * (d1 / (d1 - d3));
    dvec3 cp = p - c;
    double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) return c;
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return a + ac * (d2 / (d2 - d6));
    double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // In the face region the three weights are scaled to sum to 1; that of a is implied by
    // starting from a.
    double denom = 1.0 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

glm::dvec3 ShapeGeometry::ClosestPoint(const WorldShape& s, const dvec3& p) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            glm::dquat inv = glm::conjugate(s.rotation);
            // Clamping each axis in the box's frame gives the nearest point and leaves a point
            // inside unchanged.
            dvec3 local = glm::clamp(inv * (p - s.position), -s.halfExtents, s.halfExtents);
            return s.position + s.rotation * local;
        }
        case ColliderShape::Kind::Sphere: {
            dvec3 d = p - s.position;
            double len = glm::length(d);
            // Returning p when inside also covers p at the centre, where len is 0 and the division
            // would fail.
            return len <= s.radius ? p : s.position + d * (s.radius / len);
        }
        case ColliderShape::Kind::Capsule: {
            dvec3 a, b;
            CapsuleEnds(s, a, b);
            // Once the nearest point on the segment is known, the capsule acts as a sphere around
            // it.
            dvec3 q = ClosestOnSegment(p, a, b);
            dvec3 d = p - q;
            double len = glm::length(d);
            return len <= s.radius ? p : q + d * (s.radius / len);
        }
        case ColliderShape::Kind::Cylinder: {
            dvec3 u = s.Axis();
            dvec3 m = p - s.position;
            double along = std::clamp(glm::dot(m, u), -s.halfHeight, s.halfHeight);
            // Uses the unclamped projection, so that only the part across the axis remains. With
            // axis y, halfHeight 1, radius 0.5 and m = (2,3,0), along is 1, radial shrinks to
            // (0.5,0,0) and the offset is (0.5,1,0).
            dvec3 radial = m - u * glm::dot(m, u);
            double len = glm::length(radial);
            if (len > s.radius) radial *= s.radius / len;
            return s.position + u * along + radial;
        }
        case ColliderShape::Kind::Mesh: {
            // Without a full triangle there is no surface to search, so the shape's position
            // stands in.
            if (!s.mesh || s.mesh->indices.size() < 3) return s.position;
            const auto& v = s.mesh->vertices;
            const auto& idx = s.mesh->indices;
            dvec3 best = s.position;
            double bestD = std::numeric_limits<double>::infinity();
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                dvec3 a(s.meshToWorld * glm::dvec4(dvec3(v[idx[i]]), 1.0));
                dvec3 b(s.meshToWorld * glm::dvec4(dvec3(v[idx[i + 1]]), 1.0));
                dvec3 c(s.meshToWorld * glm::dvec4(dvec3(v[idx[i + 2]]), 1.0));
                dvec3 q = ClosestPointOnTriangle(p, a, b, c);
                // Squared distances order the same way and save a square root. Unlike the ray
                // tests, both sides of a triangle count.
                double d = glm::dot(q - p, q - p);
                if (d < bestD) bestD = d, best = q;
            }
            return best;
        }
        case ColliderShape::Kind::None:
            break;
    }
    return s.position;
}

// ext collects half sizes along the world axes and is doubled at the end; the mesh case returns
// its own box instead.
Bounds ShapeGeometry::Aabb(const WorldShape& s) {
    dvec3 ext(0.0);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            glm::dmat3 r = glm::mat3_cast(s.rotation);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    ext[i] += std::fabs(r[j][i]) * s.halfExtents[j];
            break;
        }
        case ColliderShape::Kind::Sphere:
            ext = dvec3(s.radius);
            break;
        case ColliderShape::Kind::Capsule:
            ext = glm::abs(s.Axis()) * s.halfHeight + dvec3(s.radius);
            break;
        case ColliderShape::Kind::Cylinder: {
            dvec3 u = s.Axis();
            for (int i = 0; i < 3; ++i)
                ext[i] = s.halfHeight * std::fabs(u[i]) + s.radius * std::sqrt(std::max(0.0, 1.0 - u[i] * u[i]));
            break;
        }
        case ColliderShape::Kind::Mesh: {
            // Leaves ext at zero, giving a box without size at the position instead of one built
            // from infinite limits.
            if (!s.mesh || s.mesh->vertices.empty()) break;
            dvec3 lo(std::numeric_limits<double>::infinity()), hi(-std::numeric_limits<double>::infinity());
            for (const Vector3& v : s.mesh->vertices) {
                dvec3 w(s.meshToWorld * glm::dvec4(dvec3(v), 1.0));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            return Bounds::FromMinMax(Vector3(lo), Vector3(hi));
        }
        case ColliderShape::Kind::None:
            break;
    }
    return Bounds(Vector3(s.position), Vector3(ext * 2.0));
}

double ShapeGeometry::Volume(const WorldShape& s) {
    constexpr double pi = 3.14159265358979323846;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return 8.0 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return 4.0 / 3.0 * pi * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule:
            // A cylinder of length 2 * halfHeight plus the two caps, which form one sphere. Radius
            // 1 and halfHeight 2 give about 16.76.
            return pi * s.radius * s.radius * (2.0 * s.halfHeight + 4.0 / 3.0 * s.radius);
        case ColliderShape::Kind::Cylinder:
            return pi * s.radius * s.radius * 2.0 * s.halfHeight;
        case ColliderShape::Kind::Mesh: {
            // For a mesh this is the volume of its world-aligned bounding box, so it also changes
            // with rotation.
            Vector3 size = Aabb(s).Size();
            return static_cast<double>(size.x) * size.y * size.z;
        }
        case ColliderShape::Kind::None:
            break;
    }
    return 0.0;
}

}  // namespace engine
