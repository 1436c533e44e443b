#pragma once

#include "engine/data/Resources.h"
#include "game/battle/world/looks/PaintCatalogue.h"
#include "game/core/player/Price.h"
#include "game/core/player/RequirementType.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// An emblem painted on the tank, sold in the hangar.
struct Decal {
    enum class DecalPlace : int32_t { Head = 0, Side = 1 };

    std::string Name;
    int32_t ID = 0;
    std::shared_ptr<const engine::Texture> Texture;
    ::Price Price;
    RequirementType Requirement;
    DecalPlace Place = DecalPlace::Head;
    int32_t SortOrder = 0;
};

// Assets write the place as "Head" or "Side".
void from_json(const nlohmann::json& j, Decal& decal);

// The decal catalogue, the data asset "DecalsList", read on first use and kept for the run.
class DecalsList {
public:
    static const PaintCatalogue<Decal>& Decals();
    static void Init();

    static void ResetForTests();

private:
    static inline std::optional<PaintCatalogue<Decal>> decals;
};
