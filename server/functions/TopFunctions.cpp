#include "server/functions/TopFunctions.h"

#include "server/functions/Limits.h"
#include "server/functions/PlayerRows.h"
#include "server/wire/ReplyTable.h"

#include <array>
#include <cmath>
#include <utility>

namespace tbserver {
namespace {

constexpr std::array<const char*, 12> kBotNames{"Granite", "Viper", "Hammer", "Falcon", "Ironside", "Comet",
                                                "Badger",  "Storm", "Lancer", "Rook",   "Ember",    "Nomad"};

// Made-up opponents fill a search that found too few players, spread over the range.
std::vector<std::string> MadeUpOpponent(int64_t i, int64_t count, int64_t low, int64_t high) {
    std::string name = kBotNames[static_cast<size_t>(i) % kBotNames.size()];
    if (i >= static_cast<int64_t>(kBotNames.size()))
        name += " " + std::to_string(i / static_cast<int64_t>(kBotNames.size()) + 1);
    // The bounds are within a trillion and the count within 64, so the product cannot overflow.
    const int64_t exp = std::max<int64_t>(0, low + (high - low) * (i + 1) / (count + 1));
    return {"",
            name,
            std::to_string(exp),
            "",
            "0|1",
            std::to_string(i % 4),
            "0",
            std::to_string(10 + i * 3),
            std::to_string(4 + i),
            "0",
            "0",
            "0.4",
            "0",
            "0",
            "",
            ""};
}

std::string GetBots(const Arguments& a, Connection& db) {
    int64_t low = std::llround(a.Number(0));
    int64_t high = std::llround(a.Number(1));
    if (low > high) std::swap(low, high);
    const int64_t count = a.Integer(2);
    ReplyTable reply(PlayerRows::Columns());
    const QueryResult rows = db.Run("SELECT " + PlayerRows::Fields() + " FROM " + PlayerRows::From() +
                                        " WHERE p.name <> '' AND p.exp >= ? AND p.exp <= ? ORDER BY random() LIMIT ?",
                                    {low, high, count});
    for (size_t r = 0; r < rows.rows.size(); ++r)
        reply.Row(PlayerRows::Cells(rows, r, ""));
    for (auto i = static_cast<int64_t>(rows.rows.size()); i < count; ++i)
        reply.Row(MadeUpOpponent(i - static_cast<int64_t>(rows.rows.size()), count, low, high));
    return reply.Text();
}

// The top's reply lines, each without its id cell, so that a reply is put together without rendering a row.
TopLines Render(const QueryResult& rows) {
    TopLines lines;
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        std::vector<std::string> cells = PlayerRows::Cells(rows, r, "");
        cells.push_back(std::to_string(r + 1));
        lines.ids.push_back(rows.Text(r, 0));
        // The id cell is empty here: the line starts at the tab after it.
        lines.tails.push_back(ReplyTable({}).Row(cells).Text().substr(1));
    }
    return lines;
}

// The top of all players or of one region; the viewer's own row carries the viewer's id, so the game can mark it.
std::string Top(const std::string& viewer, const std::string* region, Connection& db, TopCache& cache) {
    std::vector<std::string> columns = PlayerRows::Columns();
    columns.emplace_back("place");
    std::string reply = ReplyTable(columns).Text();
    // Before the first read, which starts the transaction's snapshot.
    const uint64_t seen = cache.Generation();
    if (db.Run("SELECT 1 FROM players WHERE id = ?", {viewer}).Empty()) return reply;
    const auto kept = cache.Rows(region, seen, [&] {
        const std::string where = region ? " WHERE p.name <> '' AND p.region = ?" : " WHERE p.name <> ''";
        std::vector<Param> params;
        if (region) params.emplace_back(*region);
        params.emplace_back(Limits::TopRows);
        return Render(db.Run("SELECT " + PlayerRows::Fields() + " FROM " + PlayerRows::From() + where +
                                 " ORDER BY p.exp DESC, p.id LIMIT ?",
                             params));
    });
    const TopLines& lines = *kept;
    for (size_t r = 0; r < lines.tails.size(); ++r) {
        reply += '\n';
        if (lines.ids[r] == viewer) reply += ReplyTable::EscapeCell(viewer);
        reply += lines.tails[r];
    }
    return reply;
}

}  // namespace

void TopFunctions::Register(FunctionTable& table, TopCache& cache) {
    using Form = SqlCall::Form;
    const ArgSpec id = ArgSpec::Text(Limits::IdBytes);
    table.Add(
        {"getBots",
         Form::SelectAllFrom,
         {ArgSpec::Number(Limits::Bound), ArgSpec::Number(Limits::Bound), ArgSpec::Integer(0, Limits::Opponents)}},
        GetBots, FunctionTable::Effect::Reads);
    table.Add(
        {"getTop", Form::SelectAllFrom, {id}},
        [&cache](const Arguments& a, Connection& db) { return Top(a.Text(0), nullptr, db, cache); },
        FunctionTable::Effect::Reads);
    table.Add(
        {"getTopLocal", Form::SelectAllFrom, {id, ArgSpec::Text(Limits::RegionBytes)}},
        [&cache](const Arguments& a, Connection& db) { return Top(a.Text(0), &a.Text(1), db, cache); },
        FunctionTable::Effect::Reads);
}

}  // namespace tbserver
