#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"

#include <memory>

namespace engine {

// A triangle mesh in node-local space: the ground of a map, walls, buildings. Queries hit a triangle only from its
// front side. Under a moving (non-kinematic) body the mesh collides as its convex hull.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const engine::Mesh> mesh) : mesh_(std::move(mesh)) {}

    const std::shared_ptr<const engine::Mesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const engine::Mesh> mesh);

    ColliderShape Shape() const override;

private:
    std::shared_ptr<const engine::Mesh> mesh_;
};

}  // namespace engine
