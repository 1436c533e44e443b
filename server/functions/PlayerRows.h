#pragma once

#include "server/store/Store.h"

#include <string>
#include <vector>

namespace tbserver {

// The player record as replies carry it, in the columns the game reads: id, name, exp, region, equip, tank, tech,
// gamestart, gamewon, death, kill, accu, moneygain, league, clan, clanname.
class PlayerRows {
public:
    static std::vector<std::string> Columns();
    // The select list that gives those cells in that order, the player's own id first; the table of players is
    // "p", that of clans "c" (From() joins them).
    static std::string Fields();
    static std::string From();
    // The cells of a row read with Fields(), starting at `first`; `id` is what the id column shows to this
    // viewer (the player's own id, a handle, or nothing).
    static std::vector<std::string> Cells(const QueryResult& result, size_t row, const std::string& id,
                                          size_t first = 0);
    // The number of columns Fields() reads.
    static constexpr size_t SelectedColumns = 16;
    // "clan" and the number: how clans are named on the wire.
    static std::string ClanId(const std::string& number);
};

}  // namespace tbserver
