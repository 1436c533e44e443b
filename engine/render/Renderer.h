#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RunTimeState.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RenderMesh.h"

#include <memory>
#include <vector>

namespace engine {

// Draws its node with one or more materials. Materials are shared by pointer: SharedMaterial() is the one the
// renderer was given; Material() gives the renderer its own copy the first time it is called (named
// "<name> (Instance)") and that copy from then on. A copied renderer shares what the original held and makes its
// own copy again when asked.
class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer&);

    std::shared_ptr<engine::Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<engine::Material> material);
    const std::vector<std::shared_ptr<engine::Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>> materials);

    // The renderer's own copy of its first material; none when it has no material.
    std::shared_ptr<engine::Material> Material();
    // Own copies of every material.
    std::vector<std::shared_ptr<engine::Material>> Materials();

    // The box the renderer covers, in world space: the local bounds carried through the node's transform (the
    // local bounds default to a unit cube around the node's origin).
    engine::Bounds Bounds() const;
    void SetLocalBounds(const Vector3& center, const Vector3& size);

    // Enabled on an active node and inside the view of an enabled camera whose culling mask holds its layer,
    // judged now.
    bool IsVisible() const;

protected:
    // World-space box; lines and trails cover their points.
    virtual void WorldBox(Vector3& min, Vector3& max) const;

private:
    void EngineEnable() final;
    void EngineDisable() final;
    // Gives the slot this renderer's own copy of its material, once.
    void MakeOwnCopy(size_t slot);

    std::vector<std::shared_ptr<engine::Material>> materials_;
    // Per slot: the material is a copy this renderer made. A copied renderer made none of its own yet.
    RunTimeState<std::vector<bool>> ownCopy_;
    Vector3 localCenter_{0, 0, 0};
    Vector3 localSize_{1, 1, 1};
};

// Draws a mesh (none draws nothing), lit by the scene's lights. Giving it a mesh fits its local bounds to the mesh.
class MeshRenderer : public Renderer {
public:
    const std::shared_ptr<const RenderMesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const RenderMesh> mesh);

private:
    std::shared_ptr<const RenderMesh> mesh_;
};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
