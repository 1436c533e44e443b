#pragma once

#include "game/core/player/Price.h"

#include <cstdint>
#include <map>

// The counters of one match, and the one door through which the match's currency and experience gains reach the
// player's state: a gain is counted here and paid into the player's state in the same call, never held back.
class GameStatsCounter {
public:
    enum class StatType : int32_t {
        VechiclesDestroyed = 0,
        BuildingsDestroyed = 1,
        TreeDestroyed = 2,
        MoneyGain = 3,
        PremiunMoneyGain = 4,
        ExperienceGain = 5,
        FuelGain = 6,
        DuelTanksDestroyed = 7,
        Deaths = 8,
        ShootCount = 9,
        HitCount = 10,
        SniperDamage = 11,
    };

    // Every type present with 0.
    GameStatsCounter();

    void Add(StatType type, float value);
    // Pays the price as a match gain; deathmatch tokens and fuel in a price pay nothing.
    void Add(const Price& price);
    float GetStats(StatType type) const;
    const std::map<StatType, float>& GetAllStats() const { return _stats; }

private:
    std::map<StatType, float> _stats;
};
