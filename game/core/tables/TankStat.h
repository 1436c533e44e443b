#pragma once

#include "engine/data/Resources.h"
#include "engine/io/NrbfValue.h"
#include "game/core/store/NrbfConvert.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

// One stat of a tank or of a technology level.
struct TankStat {
    enum class StatType : int32_t { Damage = 0, ShootSpeed = 1, Health = 2, Speed = 3, Mobility = 4, Defence = 5 };
    static constexpr int32_t StatTypeCount = 6;

    StatType Type = StatType::Damage;
    float Value = 0.0f;

    static std::string_view StatTypeName(StatType type);
    static std::optional<StatType> StatTypeFromName(std::string_view name);

    bool operator==(const TankStat&) const = default;
};

// A stat's display entry: Value is the stat's scale for the stat bars.
struct TankStatWithIcon : TankStat {
    std::shared_ptr<const engine::Sprite> Icon;
};

// Assets write {"Type": "Health", "Value": 100} (and "Icon": a sprite name for the display entries).
void from_json(const nlohmann::json& j, TankStat& stat);
void from_json(const nlohmann::json& j, TankStatWithIcon& stat);

namespace Korvalde {
template <>
struct NrbfConvert<TankStat> {
    static engine::io::NrbfValue To(const TankStat& v);
    static TankStat From(const engine::io::NrbfValue& v);
};
}  // namespace Korvalde
