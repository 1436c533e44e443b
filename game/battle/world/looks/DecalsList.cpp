/*
 * Builds the static decal catalogue on the first call of Decals. Each item takes its common fields
 * from PaintCatalogue and then its place on the tank.
 */
#include "game/battle/world/looks/DecalsList.h"

#include "game/core/tables/AssetJson.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

// Keep the order of DecalPlace, Head 0 and Side 1: the names are passed on without their values.
constexpr std::array<std::string_view, 2> kPlaceNames{"Head", "Side"};

struct DecalsAsset {
    std::vector<Decal> items;
};

}  // namespace

void from_json(const nlohmann::json& j, Decal& decal) {
    PaintCatalogue<Decal>::ReadItem(j, decal);
    decal.Place = AssetJson::Member(j, "Place", Decal::DecalPlace::Head, [](std::string_view name) {
        return AssetJson::FromName<Decal::DecalPlace>(name, kPlaceNames);
    });
}

namespace {

void from_json(const nlohmann::json& j, DecalsAsset& asset) {
    asset.items = j.value("items", std::vector<Decal>());
}

}  // namespace

void DecalsList::Init() {
    // A missing asset gives an empty catalogue, which still counts as loaded.
    DecalsAsset asset = AssetJson::Load<DecalsAsset>("DecalsList").value_or(DecalsAsset{});
    decals = PaintCatalogue<Decal>::Build("DecalsList", std::move(asset.items));
}

const PaintCatalogue<Decal>& DecalsList::Decals() {
    if (!decals) Init();
    return *decals;
}

void DecalsList::ResetForTests() {
    decals.reset();
}
