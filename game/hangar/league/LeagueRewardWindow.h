#pragma once

#include <cstdint>

// The result of the past league week. For now it only grants the reward; its window comes with the league screens.
class LeagueRewardWindow {
public:
    // Adds the prices of the league's reward row to the player, then saves the player state. `show` asks for the
    // window; the grant does not depend on it.
    static void ShowStatic(int32_t league, int32_t reward, int32_t lastLeague, bool show);
};
