/*
 * Loads the camouflage asset into static storage and serves it from there. Either getter runs Init
 * while the catalogue is unset, and one Init fills both the catalogue and the tutorial texture.
 */
#include "game/battle/world/looks/CamouflageList.h"

#include "game/core/tables/AssetJson.h"

#include <vector>

void from_json(const nlohmann::json& j, Camouflage& camouflage) {
    PaintCatalogue<Camouflage>::ReadItem(j, camouflage);
}

namespace {

struct CamouflageAsset {
    std::vector<Camouflage> items;
    std::shared_ptr<const engine::Texture> tutorialCamouflage;
};

void from_json(const nlohmann::json& j, CamouflageAsset& asset) {
    asset.items = j.value("items", std::vector<Camouflage>());
    asset.tutorialCamouflage = AssetJson::Texture(j, "tutorialCamouflage");
}

}  // namespace

void CamouflageList::Init() {
    // A load that gives nothing falls back to an empty asset, so the catalogue still gets set and
    // later calls don't try again.
    CamouflageAsset asset = AssetJson::Load<CamouflageAsset>("CamouflageList").value_or(CamouflageAsset{});
    camouflages = PaintCatalogue<Camouflage>::Build("CamouflageList", std::move(asset.items));
    tutorialTexture = asset.tutorialCamouflage;
}

const PaintCatalogue<Camouflage>& CamouflageList::Camouflages() {
    if (!camouflages) Init();
    return *camouflages;
}

std::shared_ptr<const engine::Texture> CamouflageList::TutorialCamouflage() {
    // The catalogue marks the load as done, because the texture may be null even after it.
    if (!camouflages) Init();
    return tutorialTexture;
}

void CamouflageList::ResetForTests() {
    camouflages.reset();
    tutorialTexture.reset();
}
