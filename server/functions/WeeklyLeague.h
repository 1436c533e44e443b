#pragma once

#include "server/FunctionTable.h"
#include "server/LeagueClock.h"
#include "server/ServerSettings.h"

#include <string>

namespace tbserver {

// The weekly league: players of one league who played in a week form its table, ranked by the experience they
// gained since the week began; when the week ends (Monday 03:00 UTC) the first five of a table are promoted, the
// last five (in tables of six or more, never among the first five) demoted, the rest stay. Every player of the
// week gets one result for it, which getWeekLeagueRewardsTest hands out once.
class WeeklyLeague {
public:
    WeeklyLeague(const LeagueClock& clock, const ServerSettings& settings) : clock_(clock), settings_(settings) {}

    // getWeekLeagueExp and getWeekLeagueRewardsTest.
    void Register(FunctionTable& table);
    // Creates the league's state on a fresh database.
    void Initialize(Connection& db) const;
    // Keeps the player's values as the start of this week when the player has none yet (and has a profile).
    void RecordWeekStart(Connection& db, const std::string& player) const;
    // Hands out the results of every week that ended since the last call, on whichever server comes first.
    void Settle(Connection& db) const;

    // The reward row of a place in a table of `size`: 2 promoted, 1 stayed, 0 demoted.
    static int64_t RewardOfPlace(size_t index, size_t size);

private:
    std::string WeekTable(const Arguments& a, Connection& db) const;
    std::string Result(const Arguments& a, Connection& db) const;
    void SettleWeek(Connection& db, int64_t week) const;

    const LeagueClock& clock_;
    const ServerSettings& settings_;
};

}  // namespace tbserver
