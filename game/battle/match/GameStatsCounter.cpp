/*
 * Keeps the totals of one match and forwards gains to the player's lasting state. A price is
 * translated into a counter type and goes through the same Add as a direct count, so the total and
 * the payment cannot drift apart.
 */
#include "game/battle/match/GameStatsCounter.h"

#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"

GameStatsCounter::GameStatsCounter() {
    // The loop relies on the enum running without gaps from 0 to SniperDamage; a type added after
    // it needs a new upper bound.
    for (int32_t type = 0; type <= static_cast<int32_t>(StatType::SniperDamage); ++type)
        _stats[static_cast<StatType>(type)] = 0.0f;
}

void GameStatsCounter::Add(StatType type, float value) {
    _stats[type] += value;
    // Money and premium money also enter the lifetime statistics, experience and fuel reach
    // PlayerInfo alone, and other types stay in this match's map.
    switch (type) {
        case StatType::MoneyGain:
            PlayerInfo::Add(PlayerInfo::Param::Money, value);
            PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::MoneyGain, value);
            break;
        case StatType::PremiunMoneyGain:
            PlayerInfo::Add(PlayerInfo::Param::PremiumMoney, value);
            PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::PremiumMoneyGain, value);
            break;
        case StatType::ExperienceGain:
            PlayerInfo::Add(PlayerInfo::Param::Experience, value);
            break;
        case StatType::FuelGain:
            PlayerInfo::Add(PlayerInfo::Param::Fuel, value);
            break;
        default:
            break;
    }
}

void GameStatsCounter::Add(const Price& price) {
    switch (price.Type) {
        case PlayerInfo::Param::Money:
            Add(StatType::MoneyGain, price.Value);
            break;
        case PlayerInfo::Param::PremiumMoney:
            Add(StatType::PremiunMoneyGain, price.Value);
            break;
        case PlayerInfo::Param::Experience:
            Add(StatType::ExperienceGain, price.Value);
            break;
        case PlayerInfo::Param::DeathmatchToken:
        case PlayerInfo::Param::Fuel:
            break;
    }
}

float GameStatsCounter::GetStats(StatType type) const {
    // Uses find because operator[] would insert and cannot be called on a const map.
    auto it = _stats.find(type);
    return it == _stats.end() ? 0.0f : it->second;
}
