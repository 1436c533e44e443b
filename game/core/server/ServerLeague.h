#pragma once

#include "game/core/player/Price.h"

#include <cstdint>
#include <string_view>
#include <vector>

// What the game server's "league" value means, for every screen that reads one. A league value is an ID of the
// league table (LeagueList): 0 the lowest, one up per league, as many as the table lists (the server runs with the
// same count). In a player row it is the player's league now; in the week's result ("league", "reward") it is the
// league the result has put the player in. A week's result moves one league up (reward row 2), stays (row 1) or
// moves one down (row 0), the top and the lowest league holding their players, and it pays the reward row of the
// league it leads to: what the weekly table promises for a zone is what the result grants.
class ServerLeague {
public:
    static constexpr int32_t Demoted = 0;
    static constexpr int32_t Stayed = 1;
    static constexpr int32_t Promoted = 2;

    // Whether the value names a league of the table; `source` names the reply in the log line when it does not.
    static bool IsKnownLeague(int32_t league, std::string_view source);
    // Whether the value is one of the three reward rows; logged like a league.
    static bool IsRewardRow(int32_t reward, std::string_view source);
    // The league a week played in `league` leads to with that reward row.
    static int32_t LeagueAfter(int32_t league, int32_t reward);
    // The prizes of a week's result: the reward row of the league it led to.
    static const std::vector<Price>& ResultRewards(int32_t leagueAfter, int32_t reward);
};
