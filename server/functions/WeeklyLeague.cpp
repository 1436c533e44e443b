/*
 * Runs the weekly league on stored snapshots: a player's values are recorded once per week, and
 * gains are differences from them. Recording a start, showing the table and fetching a result all
 * call Settle first, so ended weeks are closed before any league is read. Settle moves the
 * settled_week mark and passes each ended week to SettleWeek, which ranks each league, stores the
 * results and changes the players' leagues. Result then hands a stored reward to its player.
 */
#include "server/functions/WeeklyLeague.h"

#include "server/functions/Limits.h"
#include "server/functions/PlayerRows.h"
#include "server/wire/ReplyTable.h"

#include <algorithm>

namespace tbserver {

// The handlers capture `this`, so this object must outlive the table.
void WeeklyLeague::Register(FunctionTable& table) {
    const ArgSpec id = ArgSpec::Text(Limits::IdBytes);
    table.Add({"getWeekLeagueExp", SqlCall::Form::SelectAllFrom, {id}},
              [this](const Arguments& a, Connection& db) { return WeekTable(a, db); });
    table.Add({"getWeekLeagueRewardsTest", SqlCall::Form::SelectAllFrom, {id}},
              [this](const Arguments& a, Connection& db) { return Result(a, db); });
}

// The conflict clause keeps an existing mark, so running this again on a used database skips no
// unsettled week.
void WeeklyLeague::Initialize(Connection& db) const {
    db.Run("INSERT INTO league_state (singleton, settled_week) VALUES (1, ?) ON CONFLICT (singleton) DO NOTHING",
           {clock_.CurrentWeek()});
}

void WeeklyLeague::RecordWeekStart(Connection& db, const std::string& player) const {
    // Settling comes first because the insert copies players.league: the new week must start from
    // the league the last one led to.
    Settle(db);
    db.Run(
        "INSERT INTO week_stats (player, week, league, base_exp, base_kills, base_won) "
        "SELECT id, CAST(? AS BIGINT), league, exp, kills, gamewon FROM players WHERE id = ? AND name <> '' "
        "ON CONFLICT (player, week) DO NOTHING",
        {clock_.CurrentWeek(), player});
}

// The first five places win over the last five. With 7 players the bound is max(2, 5) = 5, so
// indexes 0-4 give 2 and 5-6 give 0. With 12 it is 7, so only 5 and 6 give 1. With five or fewer,
// everyone gets 2.
int64_t WeeklyLeague::RewardOfPlace(size_t index, size_t size) {
    if (index < 5) return 2;
    if (index >= std::max<size_t>(size < 5 ? 0 : size - 5, 5)) return 0;
    return 1;
}

// settled_week is the first week not yet settled: with a mark of 10 and current week 12, weeks 10
// and 11 are settled and the mark becomes 12.
void WeeklyLeague::Settle(Connection& db) const {
    const int64_t current = clock_.CurrentWeek();
    const QueryResult state = db.Run("SELECT settled_week FROM league_state WHERE singleton = 1");
    if (state.Empty() || state.Integer(0, 0) >= current) return;
    const int64_t settled = state.Integer(0, 0);
    // Only the transaction that moves the mark settles; others wait on the row and then find nothing to do.
    if (db.Run("UPDATE league_state SET settled_week = ? WHERE singleton = 1 AND settled_week = ?", {current, settled})
            .affected != 1)
        return;
    // Oldest first, because each week overwrites players.league and the latest one must have the
    // last word.
    const QueryResult weeks =
        db.Run("SELECT DISTINCT week FROM week_stats WHERE week >= ? AND week < ? ORDER BY week", {settled, current});
    for (size_t i = 0; i < weeks.rows.size(); ++i)
        SettleWeek(db, weeks.Integer(i, 0));
}

// If a player began week 10 at 1000 and next played in week 12 from 1600, the gain for week 10 is
// 600, whatever the experience is now.
void WeeklyLeague::SettleWeek(Connection& db, int64_t week) const {
    // A player's values at the end of a week are the start of the next week played, or the values now.
    const QueryResult rows = db.Run(
        "SELECT w.player, w.league, COALESCE((SELECT n.base_exp FROM week_stats n WHERE n.player = w.player AND "
        "n.week > w.week ORDER BY n.week LIMIT 1), p.exp) - w.base_exp AS gain "
        "FROM week_stats w JOIN players p ON p.id = w.player WHERE w.week = ? ORDER BY w.league, gain DESC, w.player",
        {week});
    // Rows arrive sorted by league, so each run of equal leagues is one table, and `i - start` is
    // the place in it.
    for (size_t start = 0; start < rows.rows.size();) {
        const int64_t league = rows.Integer(start, 1);
        size_t end = start;
        while (end < rows.rows.size() && rows.Integer(end, 1) == league)
            ++end;
        for (size_t i = start; i < end; ++i) {
            const int64_t reward = RewardOfPlace(i - start, end - start);
            // The new league is counted from the one recorded for that week and stays within 0 and
            // leagueCount - 1.
            const int64_t after = reward == 2   ? std::min(league + 1, settings_.leagueCount - 1)
                                  : reward == 0 ? std::max<int64_t>(league - 1, 0)
                                                : league;
            const std::string player = rows.Text(i, 0);
            db.Run(
                "INSERT INTO week_results (player, week, league_after, reward) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (player, week) DO NOTHING",
                {player, week, after, reward});
            db.Run("UPDATE players SET league = ? WHERE id = ?", {after, player});
        }
        start = end;
    }
}

std::string WeeklyLeague::WeekTable(const Arguments& a, Connection& db) const {
    Settle(db);
    std::vector<std::string> columns = PlayerRows::Columns();
    for (const char* extra : {"place", "deltaexp", "deltakill", "deltawon"})
        columns.emplace_back(extra);
    ReplyTable reply(columns);
    const std::string& viewer = a.Text(0);
    const int64_t week = clock_.CurrentWeek();
    // A viewer who has no row this week sees the table of their present league, without a line of
    // their own. An unknown id gets the header alone.
    const QueryResult group = db.Run(
        "SELECT COALESCE((SELECT w.league FROM week_stats w WHERE w.player = p.id AND w.week = ?), p.league) "
        "FROM players p WHERE p.id = ?",
        {week, viewer});
    if (group.Empty()) return reply.Text();
    const QueryResult rows =
        db.Run("SELECT " + PlayerRows::Fields() +
                   ", p.exp - w.base_exp, p.kills - w.base_kills, p.gamewon - w.base_won "
                   "FROM week_stats w JOIN players p ON p.id = w.player LEFT JOIN clans c ON c.id = p.clan "
                   "WHERE w.week = ? AND w.league = ? ORDER BY p.exp - w.base_exp DESC, p.id LIMIT ?",
               {week, group.Integer(0, 0), Limits::TopRows});
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        // Other players' ids are left blank.
        const std::string id = rows.Text(r, 0) == viewer ? viewer : std::string();
        std::vector<std::string> cells = PlayerRows::Cells(rows, r, id);
        cells.push_back(std::to_string(r + 1));
        for (size_t c = PlayerRows::SelectedColumns; c < PlayerRows::SelectedColumns + 3; ++c)
            cells.push_back(rows.Text(r, c));
        reply.Row(cells);
    }
    return reply.Text();
}

std::string WeeklyLeague::Result(const Arguments& a, Connection& db) const {
    Settle(db);
    ReplyTable reply({"league", "reward"});
    const std::string& player = a.Text(0);
    const QueryResult league = db.Run("SELECT league FROM players WHERE id = ?", {player});
    if (league.Empty()) return reply.Text();
    // Read before the update below, which marks all unclaimed results. Only the newest is
    // returned; with none, the reward cell is empty.
    const QueryResult result =
        db.Run("SELECT reward FROM week_results WHERE player = ? AND claimed = 0 ORDER BY week DESC LIMIT 1", {player});
    db.Run("UPDATE week_results SET claimed = 1 WHERE player = ? AND claimed = 0", {player});
    return reply.Row({league.Text(0, 0), result.Empty() ? std::string() : result.Text(0, 0)}).Text();
}

}  // namespace tbserver
