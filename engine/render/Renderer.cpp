/*
 * Holds what renderers share: their place in the registry, their materials and the box they cover.
 * Material and Materials replace a shared material by a private copy on first request, and a flag
 * per slot records this, so setters must reset the flags together with the pointers.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace engine {

Renderer::Renderer(const Renderer&) = default;

void Renderer::EngineEnable() {
    RenderRegistry::Get().renderers.push_back(this);
}

void Renderer::EngineDisable() {
    // The registry holds plain pointers, so a disabled renderer has to be taken out again.
    std::erase(RenderRegistry::Get().renderers, this);
}

std::shared_ptr<engine::Material> Renderer::SharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<engine::Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    // The new material is shared, so without this reset Material would hand it out as if it were a
    // private copy.
    if (!ownCopy_->empty()) (*ownCopy_)[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>> materials) {
    materials_ = std::move(materials);
    ownCopy_->clear();
}

std::shared_ptr<engine::Material> Renderer::Material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    MakeOwnCopy(0);
    return materials_[0];
}

std::vector<std::shared_ptr<engine::Material>> Renderer::Materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i]) MakeOwnCopy(i);
    return materials_;
}

void Renderer::MakeOwnCopy(size_t slot) {
    std::vector<bool>& own = *ownCopy_;
    if (own.size() < materials_.size()) own.resize(materials_.size(), false);
    // The slot must hold a material at this point, as the copy below dereferences it; both callers
    // check first.
    if (own[slot]) return;
    auto copy = std::make_shared<engine::Material>(*materials_[slot]);
    copy->SetName(materials_[slot]->Name() + " (Instance)");
    materials_[slot] = std::move(copy);
    own[slot] = true;
}

void Renderer::SetLocalBounds(const Vector3& center, const Vector3& size) {
    localCenter_ = center;
    // A negative size would otherwise put the box's minimum above its maximum.
    localSize_ = glm::abs(size);
}

void Renderer::WorldBox(Vector3& min, Vector3& max) const {
    const Matrix4& m = GetNode()->LocalToWorldMatrix();
    Vector3 center = Vector3(m * Vector4(localCenter_, 1.0f));
    // The world box of a transformed box: each world axis gathers the absolute contributions of the local axes.
    Vector3 half = localSize_ * 0.5f;
    Vector3 extent{0, 0, 0};
    // A box with half size 1 turned 45 degrees about the vertical axis reaches 0.707 + 0.707 =
    // 1.414 along world x.
    for (int axis = 0; axis < 3; ++axis)
        extent += glm::abs(Vector3(m[axis])) * half[axis];
    min = center - extent;
    max = center + extent;
}

engine::Bounds Renderer::Bounds() const {
    Vector3 min, max;
    WorldBox(min, max);
    return engine::Bounds::FromMinMax(min, max);
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    Vector3 min, max;
    WorldBox(min, max);
    for (Camera* camera : Camera::AllCameras())
        if (camera->SeesBox(min, max, GetNode()->Layer())) return true;
    return false;
}

void MeshRenderer::SetMesh(std::shared_ptr<const RenderMesh> mesh) {
    mesh_ = std::move(mesh);
    // Without a mesh the previous local bounds stay.
    if (!mesh_) return;
    Vector3 min, max;
    mesh_->LocalBox(min, max);
    SetLocalBounds((min + max) * 0.5f, max - min);
}

}  // namespace engine
