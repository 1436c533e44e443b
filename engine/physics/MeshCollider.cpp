/*
 * Shares a triangle mesh with its owner and offers it as a collider shape.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const engine::Mesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    // A null mesh, or one with fewer than three indices, counts as no shape.
    s.kind = mesh_ && mesh_->TriangleCount() > 0 ? ColliderShape::Kind::Mesh : ColliderShape::Kind::None;
    s.mesh = mesh_;
    return s;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::MeshCollider)
