#pragma once

#include <cstdint>
#include <map>

// The counters of one match. For now only the counting; what the match pays into the player state comes with it.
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

    void Add(StatType type, float value) { _values[type] += value; }
    float Get(StatType type) const {
        auto it = _values.find(type);
        return it == _values.end() ? 0.0f : it->second;
    }

private:
    std::map<StatType, float> _values;
};
