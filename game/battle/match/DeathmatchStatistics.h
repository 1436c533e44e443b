#pragma once

#include <cstdint>

class MapActiveObject;

// The match scoreboard. For now only the entry point the battle world reports damage to; without a scoreboard set
// up nothing happens, and the scoreboard comes with the match.
class DeathmatchStatistics {
public:
    enum class StatParamType : int32_t { Score = 0, Damage = 1, Kill = 2, Death = 3 };

    static void AddValue(MapActiveObject* /*target*/, StatParamType /*paramType*/, float /*value*/) {}
};
