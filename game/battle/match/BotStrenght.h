#pragma once

#include <cstdint>

// The bots' behaviour kinds.
class BotStrenght {
public:
    enum class BotBehaviorType : int32_t { Normal = 0, Agressive = 1, Fearful = 2 };
};
