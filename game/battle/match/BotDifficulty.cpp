#include "game/battle/match/BotDifficulty.h"

std::vector<std::shared_ptr<BotDifficultyParams>> BotDifficulty::InitializeBotDifficulty(int count) {
    std::vector<std::shared_ptr<BotDifficultyParams>> bots;
    for (int i = 0; i < count; ++i)
        bots.push_back(std::make_shared<BotDifficultyParams>());
    return bots;
}

float BotDifficulty::GetBattleCoef() {
    return 0.5f;
}

bool BotDifficulty::IsStarterBattle() {
    return false;
}

float BotDifficulty::GetHealth(const BotDifficultyParams& /*difficulty*/) {
    return 1.0f;
}

float BotDifficulty::GetDamage(const BotDifficultyParams& /*difficulty*/) {
    return 1.0f;
}
