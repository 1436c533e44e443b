#pragma once

#include "engine/data/Resources.h"
#include "engine/io/NrbfValue.h"
#include "game/core/store/NrbfConvert.h"
#include "game/core/player/RequirementType.h"
#include "game/core/tables/TankStat.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An upgrade kind that the player buys for a tank, with a list of levels per tank class.
struct Technology {
    // The stat each kind gives: Armor Health, Gun Damage, Engine Speed, Tower ShootSpeed, Track Mobility, Defence
    // Defence (and Speed as a second stat).
    enum class Type : int32_t { Armor = 0, Gun = 1, Engine = 2, Tower = 3, Track = 4, Defence = 5 };

    // One level: the stat bonuses of a tank that has reached it (not added to those of the levels below) and the
    // condition to buy it.
    struct TechnologyLevel {
        std::vector<TankStat> TankStats;
        RequirementType Requirement;
    };
    // The levels of one tank class, level 1 first.
    struct TankClassTechnologies {
        std::vector<TechnologyLevel> Levels;
    };

    // Localisation keys.
    std::string Name;
    // 0, 1, 2, ... in catalogue order: the per-tank level arrays are indexed by it.
    int32_t ID = 0;
    Type TechnoType = Type::Armor;
    std::string Description;
    std::shared_ptr<const engine::Sprite> SmallIcon;
    std::shared_ptr<const engine::Sprite> BigIcon;
    // One entry per tank class, indexed by TankParams::Class.
    std::vector<TankClassTechnologies> TankClass;

    static std::string_view TypeName(Type type);
    static std::optional<Type> TypeFromName(std::string_view name);
};

void from_json(const nlohmann::json& j, Technology::TechnologyLevel& level);
void from_json(const nlohmann::json& j, Technology::TankClassTechnologies& levels);
void from_json(const nlohmann::json& j, Technology& technology);

// The form of the records in the cached copy of the catalogue; icons are kept by name.
namespace Korvalde {
template <>
struct NrbfConvert<Technology> {
    static engine::io::NrbfValue To(const Technology& v);
    static Technology From(const engine::io::NrbfValue& v);
};
}  // namespace Korvalde
