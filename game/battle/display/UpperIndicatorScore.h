#pragma once

#include "game/hangar/HungarUpperIndicator.h"

// The player's score counter of the battle display.
class UpperIndicatorScore : public HungarUpperIndicator {
public:
    UpperIndicatorScore() = default;
    UpperIndicatorScore(const UpperIndicatorScore&) = default;

    // Binds the counter to the scoreboard.
    void Init();
};
