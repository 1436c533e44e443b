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

// A camouflage: a pattern texture over the whole tank, sold in the hangar.
struct Camouflage {
    std::string Name;
    int32_t ID = 0;
    std::shared_ptr<const engine::Texture> Texture;
    ::Price Price;
    RequirementType Requirement;
    int32_t SortOrder = 0;
};

void from_json(const nlohmann::json& j, Camouflage& camouflage);

// The camouflage catalogue, the data asset "CamouflageList", read on first use and kept for the run. ID 0 is the
// tank's own paint and -1 the training tank's; neither needs an entry.
class CamouflageList {
public:
    static const PaintCatalogue<Camouflage>& Camouflages();
    static std::shared_ptr<const engine::Texture> TutorialCamouflage();
    static void Init();

    static void ResetForTests();

private:
    static inline std::optional<PaintCatalogue<Camouflage>> camouflages;
    static inline std::shared_ptr<const engine::Texture> tutorialTexture;
};
