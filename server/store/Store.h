#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tbserver {

// A value bound to a "?" placeholder of a query. The statement texts of the game never reach a query: only values.
using Param = std::variant<std::nullptr_t, int64_t, std::string>;

// The rows of one query, every cell as text (none for NULL), and the count of rows a write touched.
struct QueryResult {
    std::vector<std::vector<std::optional<std::string>>> rows;
    int64_t affected = 0;

    bool Empty() const { return rows.empty(); }
    // The cell as text; "" for NULL.
    std::string Text(size_t row, size_t column) const;
    // The cell as a whole number; throws StoreError for NULL or text that is none.
    int64_t Integer(size_t row, size_t column) const;
    bool IsNull(size_t row, size_t column) const { return !rows.at(row).at(column).has_value(); }
};

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store can no longer be written (read-only, full, its file gone or damaged): no later request can succeed,
// so the server stops with the reason rather than answer every save with an error.
class StoreUnwritable : public StoreError {
public:
    using StoreError::StoreError;
};

// One connection inside a transaction. Queries are written in the SQL both backends share: "?" placeholders,
// INSERT ... ON CONFLICT, RETURNING, LIMIT.
class Connection {
public:
    virtual ~Connection() = default;
    virtual QueryResult Run(std::string_view sql, const std::vector<Param>& params = {}) = 0;
};

// The server's storage: SQLite (one file, the default) or PostgreSQL, with the same schema and queries.
class Store {
public:
    virtual ~Store() = default;
    // Runs the work in one transaction: committed when it returns, rolled back when it throws (and the exception
    // passed on). A backend may run the work again after a conflict between concurrent transactions, so the work
    // must keep its effects inside the connection.
    // `access` is a hint: a transaction said to read only may still write.
    enum class Access { Read, Write };
    virtual void Transact(const std::function<void(Connection&)>& work, Access access = Access::Write) = 0;
    // A writer's transaction without waiting for it: the work runs on a thread of the store's, maybe in a
    // transaction shared with other writers (each undone alone when it throws), and `done` is called there once
    // that transaction has committed (no error) or with what failed.
    virtual void WriteLater(std::function<void(Connection&)> work, std::function<void(std::exception_ptr)> done) = 0;
    // "sqlite" or "postgresql".
    virtual std::string_view Kind() const = 0;
};

// Opens "sqlite:PATH" or "postgresql://..." (also "postgres://..."), creating the schema when missing, with a
// connection for each of `connections` concurrent transactions. Throws StoreError when the address is of neither
// kind or the database cannot be opened, StoreUnwritable when it can be read but not written.
std::unique_ptr<Store> OpenStore(const std::string& address, size_t connections = 8);

}  // namespace tbserver
