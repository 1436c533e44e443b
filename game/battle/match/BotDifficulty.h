#pragma once

#include "game/battle/match/BotDifficultyParams.h"

#include <memory>
#include <vector>

// The adaptive bot difficulty. Until the model exists every bot gets a default record and the battle coefficient
// is the neutral 0.5.
class BotDifficulty {
public:
    // One record per bot of the battle about to start.
    static std::vector<std::shared_ptr<BotDifficultyParams>> InitializeBotDifficulty(int count);
    static float GetBattleCoef();
    static bool IsStarterBattle();
    // The health and damage factors a bot's tank gets for its difficulty record.
    static float GetHealth(const BotDifficultyParams& difficulty);
    static float GetDamage(const BotDifficultyParams& difficulty);
};
