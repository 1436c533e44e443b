#pragma once

#include <cstdint>

// A bot strength range: a bot of a given difficulty draws its strength from it. Also names the bots' behaviour
// kinds.
class BotStrenght {
public:
    enum class BotBehaviorType : int32_t { Normal = 0, Agressive = 1, Fearful = 2 };

    float Min = 0.0f;
    float Max = 0.0f;
    // The share of the range's upper end that grows with the difficulty.
    float DifficultyCoef = 0.0f;
    float AdditionValue = 0.0f;
    BotBehaviorType BehaviorType = BotBehaviorType::Normal;

    // A random strength in [Min, Max × (1 − DifficultyCoef) + Max × DifficultyCoef × difficulty], plus
    // AdditionValue.
    float GetValue(float difficulty) const;
};
