#pragma once

#include "engine/data/Resources.h"
#include "engine/io/NrbfValue.h"
#include "game/core/store/NrbfConvert.h"
#include "game/core/player/Price.h"
#include "game/core/player/RequirementType.h"
#include "game/core/tables/TankStat.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A tank class (light, medium, ...): its name key and icon.
struct TankClass {
    std::string Name;
    std::shared_ptr<const engine::Sprite> Icon;
};

// One tank of the catalogue.
struct TankParams {
    // Localisation key of the tank's name; the table parser selects tanks by it.
    std::string Name;
    // 0, 1, 2, ... in catalogue order: the player state indexes its per-tank tables by it.
    int32_t ID = 0;
    int32_t IdInClass = 0;
    // Index into TankParamsList::TankClasses and into each technology's per-class table.
    int32_t Class = 0;
    std::shared_ptr<const engine::Sprite> Icon;
    ::Price Price;
    // A value below 0 means the tank is not in this version.
    RequirementType Requirements;
    // Resource paths of the battle tank's template and of the model shown in the hangar (may be empty).
    std::string Prefab;
    std::string HungarPrefab;
    // Localisation key.
    std::string Description;
    // Base stats, one entry per stat type.
    std::vector<TankStat> Params;
    // Strength rating that bots' tanks are picked by.
    float Strenght = 0.0f;
    float Coins = 0.0f;
    float Experience = 0.0f;
    // Price and delivery time (seconds) of an upgrade, indexed by the technology's installed level count.
    std::vector<::Price> UpgradePrices;
    std::vector<float> UpgradeTimes;
    // Scales the price of cutting a delivery short.
    float UniquePriceMultiplier = 1.0f;
};

void from_json(const nlohmann::json& j, TankClass& tankClass);
void from_json(const nlohmann::json& j, TankParams& tank);

// The form of the records in the cached copy of the catalogue; icons are kept by name.
namespace Korvalde {
template <>
struct NrbfConvert<TankParams> {
    static engine::io::NrbfValue To(const TankParams& v);
    static TankParams From(const engine::io::NrbfValue& v);
};
}  // namespace Korvalde
