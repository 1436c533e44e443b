/*
 * Checks league and reward values and works out where a week's result leads. The two checks log a
 * bad value and return false, leaving it to the caller to skip it.
 */
#include "game/core/server/ServerLeague.h"

#include "engine/core/Log.h"
#include "game/core/tables/LeagueList.h"

#include <string>

bool ServerLeague::IsKnownLeague(int32_t league, std::string_view source) {
    if (LeagueList::HasLeague(league)) return true;
    engine::Log::Warning(std::string(source) + ": league " + std::to_string(league) +
                         " is not in the league table, it is ignored");
    return false;
}

bool ServerLeague::IsRewardRow(int32_t reward, std::string_view source) {
    if (reward >= Demoted && reward <= Promoted) return true;
    engine::Log::Warning(std::string(source) + ": reward row " + std::to_string(reward) +
                         " is not a league reward row, it is ignored");
    return false;
}

int32_t ServerLeague::LeagueAfter(int32_t league, int32_t reward) {
    // With 5 leagues (0 to 4), promotion takes 3 to 4 and leaves 4 at 4; demotion takes 1 to 0 and
    // leaves 0 at 0.
    if (reward == Promoted && league + 1 < LeagueList::GetLeagueCount()) return league + 1;
    if (reward == Demoted && league > 0) return league - 1;
    return league;
}

const std::vector<Price>& ServerLeague::ResultRewards(int32_t leagueAfter, int32_t reward) {
    return LeagueList::GetRewards(leagueAfter, reward);
}
