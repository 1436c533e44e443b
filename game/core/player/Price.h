#pragma once

#include "engine/io/NrbfValue.h"
#include "game/core/store/NrbfConvert.h"
#include "game/core/player/PlayerInfo.h"

#include <nlohmann/json.hpp>

// An amount of one currency: the unit of every price and reward in the game's data.
struct Price {
    PlayerInfo::Param Type = PlayerInfo::Param::Money;
    // Negative only for a spending made with the unary minus.
    float Value = 0.0f;

    // The same currency with the amount negated; buyers spend with PlayerInfo::Add(-price).
    Price operator-() const { return Price{Type, -Value}; }
    bool operator==(const Price&) const = default;
};

// Assets write {"Type": "Money", "Value": 250}.
void from_json(const nlohmann::json& j, Price& price);

namespace Korvalde {
template <>
struct NrbfConvert<Price> {
    static engine::io::NrbfValue To(const Price& v);
    static Price From(const engine::io::NrbfValue& v);
};
}  // namespace Korvalde
