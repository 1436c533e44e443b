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

float BotDifficulty::GetHealth(float /*difficulty*/) {
    return 1.0f;
}

float BotDifficulty::GetDamage(float /*difficulty*/) {
    return 1.0f;
}

float BotDifficulty::GetDuelistDufficultyValue(float difficulty) {
    return difficulty;
}

float BotDifficulty::GetBaseDifficulty() {
    return 0.0f;
}

float BotDifficulty::GetBaseStrenght() {
    return 0.0f;
}

void BotDifficulty::UpdateMatchHistory(int /*kills*/, int /*deaths*/) {}

void BotDifficulty::Init() {}

void BotDifficulty::ResetDifficulty() {}
