/*
 * Supplies the column names, select list and join for reading players with their clan, and turns a
 * result row into reply cells. Fields() and Columns() must keep the same order, because Cells()
 * copies by position.
 */
#include "server/functions/PlayerRows.h"

namespace tbserver {

std::vector<std::string> PlayerRows::Columns() {
    return {"id",      "name",  "exp",  "region", "equip",     "tank",   "tech", "gamestart",
            "gamewon", "death", "kill", "accu",   "moneygain", "league", "clan", "clanname"};
}

std::string PlayerRows::Fields() {
    return "p.id, p.name, p.exp, p.region, p.equip, p.tank, p.tech, p.gamestart, p.gamewon, p.deaths, p.kills, "
           "p.accu, p.moneygain, p.league, p.clan, c.name";
}

std::string PlayerRows::From() {
    return "players p LEFT JOIN clans c ON c.id = p.clan";
}

std::string PlayerRows::ClanId(const std::string& number) {
    return number.empty() ? std::string() : "clan" + number;
}

std::vector<std::string> PlayerRows::Cells(const QueryResult& result, size_t row, const std::string& id, size_t first) {
    std::vector<std::string> cells{id};
    // The selected id at `first` is skipped, since the caller's `id` already fills cell 0.
    for (size_t c = first + 1; c < first + SelectedColumns; ++c)
        cells.push_back(result.Text(row, c));
    // Cell 14 is the clan number: "12" becomes "clan12", and no clan stays empty.
    cells[14] = ClanId(cells[14]);
    return cells;
}

}  // namespace tbserver
