/*
 * Generates positions, normals, texture coordinates and indices for the built-in shapes and for
 * flat-shaded copies of given triangles. Each generator fills a local Builder, whose Finish()
 * turns the triangles to agree with their normals, so the shape code need not track winding.
 * Finish() moves the mesh out and must therefore be the last call on a Builder. The built-in
 * shapes are kept in function-local statics, so the first request builds a shape and later ones
 * return the same pointer.
 */
#include "engine/render/MeshPrimitives.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 16;     // pole to pole of a sphere

// Collects one mesh. Vertex() appends to three arrays in step, so a single index addresses a
// position, its normal and its texture coordinate.
class Builder {
public:
    int Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        mesh_.geometry.vertices.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.uvs.push_back(uv);
        return static_cast<int>(mesh_.geometry.vertices.size()) - 1;
    }
    // Two triangles over four corners given in order around the quad; the winding is settled in Finish().
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    void Triangle(int a, int b, int c) {
        // Compares indices, not positions: the triangles at a sphere's pole keep distinct indices
        // and stay in the list, though their corners coincide.
        if (a == b || b == c || a == c) return;
        auto& idx = mesh_.geometry.indices;
        idx.insert(idx.end(), {a, b, c});
    }
    // Turns every triangle so that its front (see Mesh) faces the way its vertex normals point: outward.
    std::shared_ptr<RenderMesh> Finish(std::string name = {}) {
        mesh_.name = std::move(name);
        auto& idx = mesh_.geometry.indices;
        const auto& v = mesh_.geometry.vertices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vector3 face = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
            Vector3 outward = mesh_.normals[idx[t]] + mesh_.normals[idx[t + 1]] + mesh_.normals[idx[t + 2]];
            // Swapping two corners reverses the winding. A triangle without area gives a dot
            // product of 0 and is left as it is.
            if (glm::dot(face, outward) < 0) std::swap(idx[t + 1], idx[t + 2]);
        }
        return std::make_shared<RenderMesh>(std::move(mesh_));
    }

    // Rings of a surface of revolution about Y: ring r at height y(r) and radius rad(r), normals given.
    template <class Ring>
    void Revolve(int rings, Ring ring) {
        // Indices are offset by what the builder already holds, so a surface can be added after
        // other vertices.
        int first = static_cast<int>(mesh_.geometry.vertices.size());
        // Both loops include their end. The last vertex of a ring repeats the first one's position
        // but has u = 1 instead of 0, so the texture does not run backwards across the seam: 24
        // segments take 25 vertices.
        for (int r = 0; r <= rings; ++r)
            for (int s = 0; s <= kSegments; ++s) {
                float a = 2.0f * Mathf::PI * s / kSegments;
                Vector3 p, n;
                ring(r, std::sin(a), std::cos(a), p, n);
                Vertex(p, n, {static_cast<float>(s) / kSegments, 1.0f - static_cast<float>(r) / rings});
            }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                // b is the vertex below a on the next ring. With first = 0, r = 1 and s = 2, a is
                // 27 and b is 52, giving the quad 27, 28, 53, 52.
                int a = first + r * (kSegments + 1) + s;
                int b = a + kSegments + 1;
                Quad(a, a + 1, b + 1, b);
            }
    }

private:
    RenderMesh mesh_;
};

// Each face has its own four vertices, 24 in all, because a corner shared between faces could
// carry only one normal.
std::shared_ptr<const RenderMesh> MakeBox() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0), u(0), w(0);
            n[axis] = side;
            // The other two axes span the face: for axis 1 (Y), u is Z and w is X.
            u[(axis + 1) % 3] = 1;
            w[(axis + 2) % 3] = 1;
            int c[4];
            for (int k = 0; k < 4; ++k) {
                // Corners run (-,-), (+,-), (+,+), (-,+) in u and w, the around-the-quad order
                // that Quad() needs.
                float su = (k == 1 || k == 2) ? 0.5f : -0.5f;
                float sw = (k >= 2) ? 0.5f : -0.5f;
                c[k] = b.Vertex(n * 0.5f + u * su + w * sw, n, {su + 0.5f, sw + 0.5f});
            }
            b.Quad(c[0], c[1], c[2], c[3]);
        }
    return b.Finish("Cube");
}

std::shared_ptr<const RenderMesh> MakeSphere() {
    Builder b;
    b.Revolve(kRings, [](int r, float sa, float ca, Vector3& p, Vector3& n) {
        // Ring 8 of 16 gives half of PI, the equator; ring 16 is the bottom pole.
        float lat = Mathf::PI * r / kRings;  // 0 at the top
        n = {std::sin(lat) * sa, std::cos(lat), std::sin(lat) * ca};
        p = n * 0.5f;
    });
    return b.Finish("Sphere");
}

std::shared_ptr<const RenderMesh> MakeCylinder() {
    Builder b;
    b.Revolve(1, [](int r, float sa, float ca, Vector3& p, Vector3& n) {
        n = {sa, 0, ca};
        p = {0.5f * sa, r == 0 ? 1.0f : -1.0f, 0.5f * ca};
    });
    // The caps repeat the rim positions with normals along Y, since the wall's vertices there
    // point sideways.
    for (float y : {-1.0f, 1.0f}) {
        Vector3 n(0, y, 0);
        int centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        int first = -1;
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2.0f * Mathf::PI * s / kSegments;
            int v = b.Vertex({0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n,
                             {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
            // The first rim vertex has no predecessor, so it only sets first. After that v - 1 is
            // the previous rim vertex, as nothing else is added in between.
            if (first >= 0) b.Triangle(centre, v - 1, v);
            first = v;
        }
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<const RenderMesh> MakeCapsule() {
    Builder b;
    // Two hemispheres 1 apart joined by the straight part between the two middle rings.
    constexpr int half = kRings / 2;
    // One band more than the sphere: rings 8 and 9 both map to the equator, at y = 0.5 and -0.5,
    // and the band between them is the straight wall. The poles land at y = 1 and -1.
    b.Revolve(kRings + 1, [](int r, float sa, float ca, Vector3& p, Vector3& n) {
        int sphereRing = r <= half ? r : r - 1;
        float lat = Mathf::PI * sphereRing / kRings;
        n = {std::sin(lat) * sa, std::cos(lat), std::sin(lat) * ca};
        p = n * 0.5f + Vector3(0, r <= half ? 0.5f : -0.5f, 0);
    });
    return b.Finish("Capsule");
}

std::shared_ptr<const RenderMesh> MakePlane() {
    Builder b;
    constexpr int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Vertex({x - 5.0f, 0, z - 5.0f}, {0, 1, 0},
                     {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds 11 vertices, so the first cell is the quad 0, 1, 12, 11. Its cross
            // product points down, and Finish() flips it to face +Y.
            int a = z * (cells + 1) + x;
            b.Quad(a, a + 1, a + cells + 2, a + cells + 1);
        }
    return b.Finish("Plane");
}
}  // namespace

std::shared_ptr<const RenderMesh> MeshPrimitives::Box() {
    // Initialisation of a local static runs once, even when several threads make the first call
    // together.
    static const std::shared_ptr<const RenderMesh> mesh = MakeBox();
    return mesh;
}
std::shared_ptr<const RenderMesh> MeshPrimitives::Sphere() {
    static const std::shared_ptr<const RenderMesh> mesh = MakeSphere();
    return mesh;
}
std::shared_ptr<const RenderMesh> MeshPrimitives::Cylinder() {
    static const std::shared_ptr<const RenderMesh> mesh = MakeCylinder();
    return mesh;
}
std::shared_ptr<const RenderMesh> MeshPrimitives::Capsule() {
    static const std::shared_ptr<const RenderMesh> mesh = MakeCapsule();
    return mesh;
}
std::shared_ptr<const RenderMesh> MeshPrimitives::Plane() {
    static const std::shared_ptr<const RenderMesh> mesh = MakePlane();
    return mesh;
}

std::shared_ptr<RenderMesh> MeshPrimitives::FromTriangles(const Mesh& mesh) {
    Builder b;
    const auto& v = mesh.vertices;
    // An incomplete triple at the end is ignored; adding to t, rather than subtracting from the
    // unsigned size, keeps an empty list from wrapping around.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        int i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        bool valid = true;
        for (int k : i)
            valid = valid && k >= 0 && static_cast<size_t>(k) < v.size();
        // A triangle with an index outside the vertices is dropped whole, so the result can have
        // fewer triangles than the input.
        if (!valid) continue;
        Vector3 n = Vec3::Normalized(glm::cross(v[i[1]] - v[i[0]], v[i[2]] - v[i[0]]));
        Vector3 a = glm::abs(n);
        // Drops the axis the face points along most, which flattens the triangle least; ties go to
        // X, then Y. A normal of (0, 0.6, 0.8) drops Z and maps x, y to the texture.
        int drop = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
        int c[3];
        for (int k = 0; k < 3; ++k) {
            const Vector3& p = v[i[k]];
            Vector2 uv = drop == 0 ? Vector2(p.z, p.y) : (drop == 1 ? Vector2(p.x, p.z) : Vector2(p.x, p.y));
            c[k] = b.Vertex(p, n, uv);
        }
        b.Triangle(c[0], c[1], c[2]);
    }
    // The given winding is the front; Finish() agrees since the normals come from it.
    return b.Finish();
}

}  // namespace engine
