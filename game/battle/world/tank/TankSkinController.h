#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
}  // namespace engine

// Paints a tank model: its painted parts share one private copy of the paint material, whose camouflage slot and two
// decal slots come from the tank's equipment list (camouflage ID, head decal ID, side decal ID; -1 first is the
// training tank's camouflage).
class TankSkinController : public engine::Component {
public:
    static constexpr const char* CamoTexture = "_CamoTex";
    static constexpr const char* Decal0Texture = "_Decal0Tex";
    static constexpr const char* Decal1Texture = "_Decal1Tex";
    static constexpr const char* LightDirection = "_LightDirection";

    // ---- set in the template ----
    std::shared_ptr<engine::Material> baseMaterial;
    std::shared_ptr<const engine::Texture> defaultTexture;

    TankSkinController() = default;
    // A copy collects its own parts and makes its own material.
    TankSkinController(const TankSkinController& other);
    TankSkinController& operator=(const TankSkinController&) = delete;

    void Init(const std::vector<int32_t>& cards);
    void Refresh(const std::vector<int32_t>& cards);
    bool IsVisible() const;
    void SetLight();

    const std::shared_ptr<engine::Material>& CurrentMaterial() const { return currentMaterial; }
    size_t PaintedPartCount() const { return meshes.size(); }

private:
    std::vector<engine::Ref<engine::Renderer>> meshes;
    std::shared_ptr<engine::Material> currentMaterial;
};
