/*
 * Pairs a currency with its shared sprite, in a form that nlohmann::json can read from data.
 */
#pragma once

#include "engine/data/Resources.h"
#include "game/core/player/PlayerInfo.h"

#include <nlohmann/json.hpp>

#include <memory>

// The picture of one currency.
struct MoneyIcon {
    PlayerInfo::Param Type = PlayerInfo::Param::Money;
    std::shared_ptr<const engine::Sprite> Icon;
};

void from_json(const nlohmann::json& j, MoneyIcon& icon);
