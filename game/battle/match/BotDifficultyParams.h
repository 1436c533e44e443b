#pragma once

#include "game/battle/match/BotStrenght.h"

// One bot's difficulty for the current battle, made by the difficulty model before the match and shared with it,
// since the model rewrites the difficulty during the match.
class BotDifficultyParams {
public:
    // 0 to 1.
    float Difficulty = 0.0f;
    BotStrenght::BotBehaviorType BehaviorType = BotStrenght::BotBehaviorType::Normal;
    bool Alpha = false;
    float Strenght = 0.0f;
};
