#pragma once

#include "engine/data/Resources.h"
#include "game/core/player/PlayerStatsCounter.h"

#include <memory>

namespace FightUI {

// A kind of enemy with its picture.
struct EnemyTypeIcon {
    PlayerStatsCounter::EnemyType EnemyType = PlayerStatsCounter::EnemyType::Other;
    std::shared_ptr<const engine::Sprite> Icon;
};

}  // namespace FightUI
