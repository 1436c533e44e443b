#pragma once

#include "engine/io/NrbfValue.h"
#include "game/core/store/NrbfConvert.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The unlock condition of tanks, technology levels, missions, camouflages and decals: a player level, or a weekly
// league, to be reached.
class RequirementType {
public:
    enum class ReqType : int32_t { Level = 0, League = 1 };

    ReqType Type = ReqType::Level;
    // The level, or the league ID.
    float Value = 0.0f;

    // Level: Value <= the profile's Level; League: Value <= the profile's League; any other type: false.
    bool Avaible() const;
    // Level: "5 level" (the value without decimals and the localised "level"); League: the localised name of that
    // league; any other type: empty.
    std::string ToString() const;

    static std::string_view ReqTypeName(ReqType type);
    static std::optional<ReqType> ReqTypeFromName(std::string_view name);

    bool operator==(const RequirementType&) const = default;
};

// Assets write {"Type": "Level", "Value": 3}.
void from_json(const nlohmann::json& j, RequirementType& requirement);

namespace Korvalde {
template <>
struct NrbfConvert<RequirementType> {
    static engine::io::NrbfValue To(const RequirementType& v);
    static RequirementType From(const engine::io::NrbfValue& v);
};
}  // namespace Korvalde
