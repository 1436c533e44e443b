#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Mesh.h"

#include <string>
#include <vector>

namespace engine {

// A mesh as renderers draw it: the triangle geometry (the same data a mesh collider takes, with the same front
// side) plus one normal and one texture coordinate per vertex.
struct RenderMesh {
    // What the mesh is called, as map tools match it: the primitives are "Cube", "Sphere", "Cylinder", "Capsule" and
    // "Plane"; a mesh made from triangles has no name until its maker gives one.
    std::string name;
    Mesh geometry;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;

    size_t VertexCount() const { return geometry.vertices.size(); }
    size_t TriangleCount() const { return geometry.TriangleCount(); }
    // Local-space box around every vertex; a zero box at the origin for an empty mesh.
    void LocalBox(Vector3& min, Vector3& max) const;
};

}  // namespace engine
