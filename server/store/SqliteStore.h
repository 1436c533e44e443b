#pragma once

#include "server/store/Store.h"

#include <mutex>
#include <string>

struct sqlite3;

namespace tbserver {

// The embedded backend: one database file in write-ahead-log mode, every commit in the log before the answer goes
// out, so that a save the server acknowledged outlives a crash of the process. One connection serves all threads,
// one transaction at a time.
class SqliteStore : public Store {
public:
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void Transact(const std::function<void(Connection&)>& work) override;
    std::string_view Kind() const override { return "sqlite"; }

private:
    class SqliteConnection;
    void Execute(const char* sql);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace tbserver
