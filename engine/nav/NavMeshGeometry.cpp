/*
 * Turns meshes, boxes, spheres, capsules and cylinders into world-space triangles and convex
 * volumes. A shape is first built as a hull in its own space, with its points moved to world space
 * as they are made. From that one hull AddSolid appends the triangles and VolumeOf derives the
 * bounding planes, so surface and volume agree; BoxVolume and CylinderVolume take only the planes.
 * The vertex, index and area lists grow together, three indices and one area per triangle, while
 * the bounds follow the vertices.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Each side spans 30 degrees, so the middle of a side is 15 degrees (PI / 12) from its corners;
// the radius correction in the hulls uses that angle.
constexpr int kRoundSegments = 12;  // around the axis of round shapes
// The rings lie 30, 60 and 90 degrees from the pole, so the last one is the equator.
constexpr int kCapsuleRings = 3;    // per hemisphere, pole excluded

// With w = 1 the translation applies. The resulting w is dropped without a divide, so the matrix
// has to be affine.
Vector3 Apply(const Matrix4& m, const Vector3& p) {
    return Vector3(m * Vector4(p, 1.0f));
}

// Axes 0 and 2 swap two coordinates, which mirrors the shape and reverses its winding; VolumeOf
// copes because it orients normals itself.
Vector3 AxisVector(int axis, float x, float y, float z) {
    // (x, z) span the plane across the axis, y runs along it.
    switch (axis) {
        case 0:
            return {y, x, z};
        case 2:
            return {x, z, y};
        default:
            return {x, y, z};
    }
}

}  // namespace

// The bounds reject distant points cheaply before the planes decide. With a face at x = 1 and
// `grow` 0.5, a point at x = 1.4 is 0.4 outside the plane, less than 0.5, and still counts as
// inside. A diagonal normal (0.707, 0, 0.707) moves out by 0.707 instead, to reach the square's
// corner.
bool NavVolume::Contains(const Vector3& p, float grow) const {
    // Height is never grown. A volume built from no points has both bounds at zero, so the y tests
    // reject every finite point although it has no planes to do so.
    if (p.x <= boundsMin.x - grow || p.y <= boundsMin.y || p.z <= boundsMin.z - grow) return false;
    if (p.x >= boundsMax.x + grow || p.y >= boundsMax.y || p.z >= boundsMax.z + grow) return false;
    // Growing by a square of half-size `grow` moves each plane out by the square's reach along its normal.
    for (const Vector4& plane : planes)
        if (plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w >= grow * (std::fabs(plane.x) + std::fabs(plane.z)))
            return false;
    return true;
}

void NavMeshGeometry::AddVertex(const Vector3& p) {
    // The first vertex replaces the initial zero bounds; otherwise the origin would stay inside
    // the bounds of geometry far away from it.
    if (vertices_.empty()) {
        boundsMin_ = boundsMax_ = p;
    } else {
        boundsMin_ = glm::min(boundsMin_, p);
        boundsMax_ = glm::max(boundsMax_, p);
    }
    vertices_.push_back(p);
}

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, uint8_t area) {
    const auto base = static_cast<int32_t>(vertices_.size());
    AddVertex(a);
    AddVertex(b);
    AddVertex(c);
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    areas_.push_back(area);
}

void NavMeshGeometry::AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                              const Matrix4& toWorld, uint8_t area) {
    // Taken before the vertices are appended, since the mesh's own indices count from zero.
    const auto base = static_cast<int32_t>(vertices_.size());
    const auto count = static_cast<int>(vertices.size());
    // All vertices are added, even those no triangle uses, so they widen the bounds too.
    for (const Vector3& v : vertices)
        AddVertex(Apply(toWorld, v));
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping around. Leftover indices are ignored: seven give two triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle with an index outside the mesh is dropped whole, with its area, so the two
        // lists stay in step.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
        areas_.push_back(area);
    }
}

void NavMeshGeometry::AddBox(const Matrix4& toWorld, const Vector3& center, const Vector3& size, uint8_t area) {
    AddSolid(BoxHull(toWorld, center, size), area);
}

void NavMeshGeometry::AddSphere(const Matrix4& toWorld, const Vector3& center, float radius, uint8_t area) {
    // A height of twice the radius leaves no straight part, and the axis is then arbitrary.
    AddSolid(CapsuleHull(toWorld, center, radius, 2.0f * radius, 1), area);
}

void NavMeshGeometry::AddCapsule(const Matrix4& toWorld, const Vector3& center, float radius, float height, int axis,
                                 uint8_t area) {
    AddSolid(CapsuleHull(toWorld, center, radius, height, axis), area);
}

void NavMeshGeometry::AddCylinder(const Matrix4& toWorld, const Vector3& center, float radius, float height, int axis,
                                  uint8_t area) {
    AddSolid(CylinderHull(toWorld, center, radius, height, axis), area);
}

NavVolume NavMeshGeometry::BoxVolume(const Matrix4& toWorld, const Vector3& center, const Vector3& size, uint8_t area) {
    return VolumeOf(BoxHull(toWorld, center, size), area);
}

NavVolume NavMeshGeometry::CylinderVolume(const Matrix4& toWorld, const Vector3& center, float radius, float height,
                                          int axis, uint8_t area) {
    return VolumeOf(CylinderHull(toWorld, center, radius, height, axis), area);
}

void NavMeshGeometry::AddSolid(const Hull& hull, uint8_t area) {
    const auto base = static_cast<int32_t>(vertices_.size());
    for (const Vector3& p : hull.points)
        AddVertex(p);
    for (size_t i = 0; i + 2 < hull.triangles.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k)
            indices_.push_back(base + static_cast<int32_t>(hull.triangles[i + k]));
        areas_.push_back(area);
    }
    volumes_.push_back(VolumeOf(hull, area));
}

NavMeshGeometry::Hull NavMeshGeometry::BoxHull(const Matrix4& toWorld, const Vector3& center, const Vector3& size) {
    Hull hull;
    const Vector3 h = glm::abs(size) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i picks the side in x, bit 1 in y and bit 2 in z, so corner 5 is (+x, -y, +z).
        // The triangle list below relies on this numbering.
        const Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        hull.points.push_back(Apply(toWorld, center + corner));
    }
    // Two triangles per face; VolumeOf and the bake do not depend on their winding.
    hull.triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                      2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return hull;
}

NavMeshGeometry::Hull NavMeshGeometry::CapsuleHull(const Matrix4& toWorld, const Vector3& center, float radius,
                                                   float height, int axis) {
    const float r = std::fabs(radius);
    // A height below twice the radius gives zero here, so the capsule becomes a sphere.
    const float halfLine = std::max(0.0f, std::fabs(height) * 0.5f - r);
    // Vertices on a circumscribing polyhedron, so that the solid is never smaller than the shape.
    const float rr = r / std::cos(Mathf::PI / kRoundSegments);
    std::vector<std::pair<float, float>> rings;
    for (int i = 1; i <= kCapsuleRings; ++i) {
        const float polar = (Mathf::PI * 0.5f) * float(i) / kCapsuleRings;
        rings.emplace_back(rr * std::sin(polar), halfLine + rr * std::cos(polar));
    }
    // Without a straight part the two equators are one ring.
    for (int i = kCapsuleRings - (halfLine > 0.0f ? 1 : 2); i >= 0; --i) {
        const auto [ringRadius, y] = rings[size_t(i)];
        rings.emplace_back(ringRadius, -y);
    }
    return StackHull(toWorld, center, axis, halfLine + rr, rings, -halfLine - rr);
}

NavMeshGeometry::Hull NavMeshGeometry::CylinderHull(const Matrix4& toWorld, const Vector3& center, float radius,
                                                    float height, int axis) {
    // For radius 1 the corners lie at 1.035, which puts the middle of each side at exactly 1.
    const float rr = std::fabs(radius) / std::cos(Mathf::PI / kRoundSegments);
    const float half = std::fabs(height) * 0.5f;
    return StackHull(toWorld, center, axis, half, {{rr, half}, {rr, -half}}, -half);
}

// Needs at least one ring, ordered from top to bottom. Points are stored as top, rings, bottom; a
// cylinder's two rings make 26 points and 48 triangles.
NavMeshGeometry::Hull NavMeshGeometry::StackHull(const Matrix4& toWorld, const Vector3& center, int axis, float topY,
                                                 const std::vector<std::pair<float, float>>& rings, float bottomY) {
    Hull hull;
    auto emit = [&](float x, float y, float z) {
        hull.points.push_back(Apply(toWorld, center + AxisVector(axis, x, y, z)));
    };
    emit(0.0f, topY, 0.0f);
    for (const auto& [ringRadius, y] : rings)
        for (int s = 0; s < kRoundSegments; ++s) {
            const float a = 2.0f * Mathf::PI * float(s) / kRoundSegments;
            emit(ringRadius * std::cos(a), y, ringRadius * std::sin(a));
        }
    emit(0.0f, bottomY, 0.0f);

    const auto ringStart = [](size_t ring) { return uint32_t(1 + ring * kRoundSegments); };
    const auto bottom = uint32_t(hull.points.size() - 1);
    const uint32_t last = ringStart(rings.size() - 1);
    for (uint32_t s = 0; s < kRoundSegments; ++s) {
        // Wraps the last segment back to the first, closing the ring.
        const uint32_t n = (s + 1) % kRoundSegments;
        hull.triangles.insert(hull.triangles.end(), {0u, ringStart(0) + s, ringStart(0) + n});
        hull.triangles.insert(hull.triangles.end(), {bottom, last + n, last + s});
        for (size_t ring = 0; ring + 1 < rings.size(); ++ring) {
            const uint32_t a = ringStart(ring), b = ringStart(ring + 1);
            hull.triangles.insert(hull.triangles.end(), {a + s, b + s, b + n, a + s, b + n, a + n});
        }
    }
    return hull;
}

// Takes one plane per distinct face, so a box's 12 triangles normally come down to 6 planes.
NavVolume NavMeshGeometry::VolumeOf(const Hull& hull, uint8_t area) {
    NavVolume volume;
    volume.area = area;
    if (hull.points.empty()) return volume;
    Vector3 centroid(0.0f);
    volume.boundsMin = volume.boundsMax = hull.points[0];
    for (const Vector3& p : hull.points) {
        centroid += p;
        volume.boundsMin = glm::min(volume.boundsMin, p);
        volume.boundsMax = glm::max(volume.boundsMax, p);
    }
    // The mean of the points lies within a convex hull, which makes it a reference for telling
    // inside from outside.
    centroid /= float(hull.points.size());
    for (size_t i = 0; i + 2 < hull.triangles.size(); i += 3) {
        const Vector3& a = hull.points[hull.triangles[i]];
        const Vector3 n = glm::cross(hull.points[hull.triangles[i + 1]] - a, hull.points[hull.triangles[i + 2]] - a);
        const float length = glm::length(n);
        // Triangles with almost no area, as from a zero size or radius, have no usable normal and
        // would divide by nearly zero.
        if (length < 1e-9f) continue;
        Vector3 normal = n / length;
        // A normal facing the centroid is flipped, so planes point outward even when a mirroring
        // matrix has reversed the winding.
        if (glm::dot(normal, centroid - a) > 0.0f) normal = -normal;
        const Vector4 plane(normal, -glm::dot(normal, a));
        // Triangles of one flat face differ only by rounding; normals within about a quarter of a
        // degree and offsets within 1e-4 count as the same plane. This keeps the loop in Contains
        // short.
        const bool known = std::any_of(volume.planes.begin(), volume.planes.end(), [&](const Vector4& q) {
            return glm::dot(Vector3(q), normal) > 0.99999f && std::fabs(q.w - plane.w) < 1e-4f;
        });
        if (!known) volume.planes.push_back(plane);
    }
    return volume;
}

}  // namespace engine
