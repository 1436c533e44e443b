#include "game/shared/LeaderboardWindow.h"

#include "engine/core/Log.h"
#include "game/core/server/GameCenterManager.h"

#include <algorithm>
#include <exception>
#include <string>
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

void LeaderboardWindow::RequestWeekLeague() {
    DataBaseManager::GetWeekLeague(&LeaderboardWindow::OnWeekLeagueGet);
}

void LeaderboardWindow::OnWeekLeagueGet(const DataBaseManager::Columns& columns, const DataBaseManager::Rows& rows) {
    if (!columns) return;
    std::vector<WeekLeagueRow> table;
    if (rows)
        for (const DataBaseManager::Row& row : *rows)
            if (row.size() >= columns->size()) try {
                    table.emplace_back(*columns, row);
                } catch (const std::exception& e) {
                    engine::Log::Warning(
                        std::string("LeaderboardWindow: a weekly row cannot be read, it is skipped: ") + e.what());
                }
    SetWeekLeague(std::move(table));
    OnLeagueGet.Invoke(GetWeekLeaguePlace());
}
