#pragma once

#include "server/store/ConnectionPool.h"
#include "server/store/Store.h"

#include <memory>
#include <string>
#include <vector>

namespace tbserver {

// The embedded backend: one database file in write-ahead-log mode, every commit in the log before the answer goes
// out, so that a save the server acknowledged outlives a crash of the process. A connection per concurrent
// transaction: readers run side by side on their snapshots, writers one at a time. A transaction starts as a
// reader and runs again as a writer when its snapshot turned out stale at its first write.
class SqliteStore : public Store {
public:
    SqliteStore(const std::string& path, size_t connections);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void Transact(const std::function<void(Connection&)>& work) override;
    std::string_view Kind() const override { return "sqlite"; }

private:
    class SqliteConnection;

    std::string path_;
    ConnectionPool<SqliteConnection> pool_;
};

}  // namespace tbserver
