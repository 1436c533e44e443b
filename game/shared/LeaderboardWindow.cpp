#include "game/shared/LeaderboardWindow.h"

#include "game/core/server/GameCenterManager.h"

#include <algorithm>
#include <utility>

int32_t LeaderboardWindow::GetWeekLeaguePlace() {
    for (const WeekLeagueRow& row : weekLeague)
        if (row.ID == GameCenterManager::PlayerID()) return row.Place;
    return -1;
}

void LeaderboardWindow::SetWeekLeague(std::vector<WeekLeagueRow> rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WeekLeagueRow& a, const WeekLeagueRow& b) { return a.Place < b.Place; });
    weekLeague = std::move(rows);
}
