#pragma once

#include "game/battle/match/BotStrenght.h"

#include <vector>

// The strength ranges of one match's bots.
class BotStrenghtMatch {
public:
    std::vector<BotStrenght> BotStrenghts;
};
