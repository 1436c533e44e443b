/*
 * Reads cells of a query result as text or whole numbers, and turns a database address into the
 * backend its prefix names.
 */
#include "server/store/Store.h"
#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace tbserver {

std::string QueryResult::Text(size_t row, size_t column) const {
    return rows.at(row).at(column).value_or("");
}

int64_t QueryResult::Integer(size_t row, size_t column) const {
    const auto& cell = rows.at(row).at(column);
    if (!cell) throw StoreError("a NULL where a number was expected");
    size_t end = 0;
    // The parse stops at the first character that is no digit: "12abc" gives 12 with end at 2 of
    // 5, which the check below refuses.
    const int64_t value = std::stoll(*cell, &end);
    if (end != cell->size()) throw StoreError("\"" + *cell + "\" is no whole number");
    return value;
}

std::unique_ptr<Store> OpenStore(const std::string& address, size_t connections) {
    // Seven is the length of "sqlite:", so "sqlite:data/game.db" opens "data/game.db"; a
    // PostgreSQL address is passed on whole.
    if (address.starts_with("sqlite:")) return std::make_unique<SqliteStore>(address.substr(7), connections);
    if (address.starts_with("postgresql://") || address.starts_with("postgres://"))
        return std::make_unique<PostgresStore>(address, connections);
    // The address is not echoed: a PostgreSQL one may hold a password.
    throw StoreError("a database address is sqlite:PATH or postgresql://...");
}

}  // namespace tbserver
