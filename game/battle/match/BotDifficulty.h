#pragma once

#include "game/battle/match/BotDifficultyParams.h"

#include <memory>
#include <vector>

// The adaptive bot difficulty: per-battle bot records from the player's recent results, and the factors the bots'
// tanks and guns take from a difficulty.
class BotDifficulty {
public:
    // One record per bot of the battle about to start.
    static std::vector<std::shared_ptr<BotDifficultyParams>> InitializeBotDifficulty(int count);
    static float GetBattleCoef();
    static bool IsStarterBattle();
    // The health and damage factors of a bot's tank, and its reaction value, for a difficulty.
    static float GetHealth(float difficulty);
    static float GetDamage(float difficulty);
    static float GetDuelistDufficultyValue(float difficulty);
    static float GetBaseDifficulty();
    static float GetBaseStrenght();
    // Records a finished match.
    static void UpdateMatchHistory(int kills, int deaths);
    // Start-up, once per run.
    static void Init();
    static void ResetDifficulty();
};
