#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A solid convex shape in world space: the points strictly inside every plane. The bake removes walkable surface
// that lies inside a solid (so no pockets form under a box standing on the ground); a solid of area 0 also makes
// its own top unwalkable.
struct NavVolume {
    std::vector<Vector4> planes;  // (outward normal, d): inside where dot(normal, p) + d < 0
    Vector3 boundsMin{0.0f};
    Vector3 boundsMax{0.0f};
    uint8_t area = 0;

    // `grow` widens the solid across the ground by that much in every horizontal direction.
    bool Contains(const Vector3& p, float grow = 0.0f) const;
    bool operator==(const NavVolume&) const = default;
};

// The input of a bake: world-space triangles, each with its area (see NavArea), and the solids among them.
class NavMeshGeometry {
public:
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, uint8_t area);
    // Triangles of a mesh given in its own space (three indices each), placed by `toWorld`.
    void AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices, const Matrix4& toWorld,
                 uint8_t area);
    // Solid shapes placed by `toWorld`: their surface and their volume. Round shapes are approximated by polyhedra
    // a little larger than the shape. `axis` is 0, 1 or 2 for a shape along X, Y or Z; a capsule's height includes
    // its caps.
    void AddBox(const Matrix4& toWorld, const Vector3& center, const Vector3& size, uint8_t area);
    void AddSphere(const Matrix4& toWorld, const Vector3& center, float radius, uint8_t area);
    void AddCapsule(const Matrix4& toWorld, const Vector3& center, float radius, float height, int axis, uint8_t area);
    void AddCylinder(const Matrix4& toWorld, const Vector3& center, float radius, float height, int axis, uint8_t area);

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<int32_t>& Indices() const { return indices_; }
    const std::vector<uint8_t>& Areas() const { return areas_; }
    const std::vector<NavVolume>& Volumes() const { return volumes_; }
    size_t TriangleCount() const { return areas_.size(); }
    bool Empty() const { return areas_.empty(); }
    Vector3 BoundsMin() const { return boundsMin_; }
    Vector3 BoundsMax() const { return boundsMax_; }

    // The volume of a box or cylinder without its surface, for carving obstacles into a baked mesh.
    static NavVolume BoxVolume(const Matrix4& toWorld, const Vector3& center, const Vector3& size, uint8_t area);
    static NavVolume CylinderVolume(const Matrix4& toWorld, const Vector3& center, float radius, float height, int axis,
                                    uint8_t area);

private:
    // A convex polyhedron in world space, its faces wound so that their normals point outward.
    struct Hull {
        std::vector<Vector3> points;
        std::vector<uint32_t> triangles;
    };
    static Hull BoxHull(const Matrix4& toWorld, const Vector3& center, const Vector3& size);
    static Hull CapsuleHull(const Matrix4& toWorld, const Vector3& center, float radius, float height, int axis);
    static Hull CylinderHull(const Matrix4& toWorld, const Vector3& center, float radius, float height, int axis);
    // Rings of (radius, height along the axis) from top to bottom, closed by a point on the axis at each end.
    static Hull StackHull(const Matrix4& toWorld, const Vector3& center, int axis, float topY,
                          const std::vector<std::pair<float, float>>& rings, float bottomY);
    static NavVolume VolumeOf(const Hull& hull, uint8_t area);
    void AddSolid(const Hull& hull, uint8_t area);
    void AddVertex(const Vector3& p);

    std::vector<Vector3> vertices_;
    std::vector<int32_t> indices_;
    std::vector<uint8_t> areas_;
    std::vector<NavVolume> volumes_;
    Vector3 boundsMin_{0.0f};
    Vector3 boundsMax_{0.0f};
};

}  // namespace engine
