#pragma once

#include "game/core/common/Event.h"
#include "game/core/server/DataBaseManager.h"

#include <cstdint>
#include <vector>

// The leaderboards' process-wide caches. For now only the weekly league table, which the hangar fetches and the
// battle's league window reads; the screen with its tabs comes later.
class LeaderboardWindow {
public:
    using WeekLeagueRow = DataBaseManager::PlayerSnapshotWithPlaceAndDelta;

    // The cached weekly rows, ordered by place.
    static const std::vector<WeekLeagueRow>& GetWeekLeague() { return weekLeague; }
    // The place of the first cached row whose id is the player's; -1 without a table or without such a row.
    static int32_t GetWeekLeaguePlace();
    // Replaces the cached table, reordered by place (equal places keep their order), as a weekly reply does.
    static void SetWeekLeague(std::vector<WeekLeagueRow> rows);
    // Asks the server for the weekly table; its reply replaces the cache and raises OnLeagueGet.
    static void RequestWeekLeague();
    // The weekly reply: rows shorter than the columns, or unreadable, are skipped.
    static void OnWeekLeagueGet(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows);

    // Raised with GetWeekLeaguePlace after every weekly reply that carried a table.
    static inline Event<int32_t> OnLeagueGet;

private:
    static inline std::vector<WeekLeagueRow> weekLeague;
};
