#pragma once

#include "engine/render/RenderMesh.h"

#include <memory>

namespace engine {

// The built-in shapes, centred on the origin, sized as the usual engine primitives: a unit cube, a sphere of
// diameter 1, a cylinder and a capsule 2 high and 1 across along Y, a 10 × 10 plane in XZ facing +Y (10 × 10
// cells). Each is built once per process and shared. Triangles face outward (see Mesh).
class MeshPrimitives {
public:
    static std::shared_ptr<const RenderMesh> Box();
    static std::shared_ptr<const RenderMesh> Sphere();
    static std::shared_ptr<const RenderMesh> Cylinder();
    static std::shared_ptr<const RenderMesh> Capsule();
    static std::shared_ptr<const RenderMesh> Plane();
    // Any triangle geometry, flat-shaded: every triangle gets its own three vertices with its face normal, and
    // texture coordinates projected from the face's dominant axis.
    static std::shared_ptr<RenderMesh> FromTriangles(const Mesh& mesh);
};

}  // namespace engine
