/*
 * Gives each tank its own paint. Init gathers the renderers that use the base material, moves them
 * to one private copy and ends in Refresh, which fills the copy's camouflage and decal slots from
 * the equipment list. Later repaints need Refresh alone, because the gathered parts share that
 * copy; before Init has made it, Refresh does nothing.
 */
#include "game/battle/world/tank/TankSkinController.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/looks/CamouflageList.h"
#include "game/battle/world/looks/DecalsList.h"

ENGINE_REGISTER_COMPONENT(TankSkinController)

namespace {

engine::Light* SceneLight() {
    if (WorldController::WorldLight) return WorldController::WorldLight.Get();
    return engine::FindObjectOfType<engine::Light>();
}

// The light's forward axis is negated to point from the surface to the light; w = 0 marks a
// direction, not a position.
engine::Vector4 TowardLight(const engine::Light& light) {
    const engine::Vector3 direction = -light.GetNode()->Forward();
    return {direction.x, direction.y, direction.z, 0.0f};
}

}  // namespace

TankSkinController::TankSkinController(const TankSkinController& other)
    : engine::Component(other), baseMaterial(other.baseMaterial), defaultTexture(other.defaultTexture) {}

void TankSkinController::Init(const std::vector<int32_t>& cards) {
    // Parts are recognised by the base material, which they lose below, so a second Init could not
    // find them again and must keep the first list.
    if (meshes.empty())
        for (engine::Renderer* renderer : GetNode()->GetComponentsInChildren<engine::Renderer>(true))
            if (baseMaterial && renderer->SharedMaterial() == baseMaterial) meshes.emplace_back(renderer);
    // One copy per tank for its whole life: a preparation after every respawn must not pile up materials.
    if (!currentMaterial && baseMaterial) currentMaterial = std::make_shared<engine::Material>(*baseMaterial);
    if (!currentMaterial) return;
    if (engine::Light* light = SceneLight()) currentMaterial->SetVector(LightDirection, TowardLight(*light));
    for (const auto& renderer : meshes)
        if (renderer) renderer->SetSharedMaterial(currentMaterial);
    Refresh(cards);
}

void TankSkinController::Refresh(const std::vector<int32_t>& cards) {
    if (!currentMaterial) return;
    std::shared_ptr<const engine::Texture> camo = defaultTexture;
    if (!cards.empty() && cards[0] == -1) {
        camo = CamouflageList::TutorialCamouflage();
    } else if (!cards.empty() && cards[0] != 0) {
        // An unknown ID leaves the default texture in place, as does 0 or an empty list.
        if (const Camouflage* camouflage = CamouflageList::Camouflages().Find(cards[0])) camo = camouflage->Texture;
    }
    currentMaterial->SetTexture(CamoTexture, camo);
    // A short list or unknown ID gives null, which clears the slot: {7, 3} sets camouflage 7 and
    // decal 3 and empties the second decal.
    const auto decalTexture = [&](size_t slot) -> std::shared_ptr<const engine::Texture> {
        if (cards.size() <= slot) return nullptr;
        const Decal* decal = DecalsList::Decals().Find(cards[slot]);
        return decal ? decal->Texture : nullptr;
    };
    currentMaterial->SetTexture(Decal0Texture, decalTexture(1));
    currentMaterial->SetTexture(Decal1Texture, decalTexture(2));
}

bool TankSkinController::IsVisible() const {
    // With no parts gathered there is nothing to test, so the tank counts as visible.
    if (meshes.empty()) return true;
    for (const auto& renderer : meshes)
        if (renderer && renderer->IsVisible()) return true;
    return false;
}

// Writes to the shared base material, so it reaches copies made afterwards, not those already
// painted.
void TankSkinController::SetLight() {
    engine::Light* light = engine::FindObjectOfType<engine::Light>();
    if (baseMaterial && light) baseMaterial->SetVector(LightDirection, TowardLight(*light));
}
