#pragma once

#include "server/store/Store.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace tbserver {

// The backend for a deployment that outgrows one machine: several servers may share one PostgreSQL database.
// A small pool of connections serves the request threads; a transaction that loses a deadlock or a serialisation
// conflict to another one is run again.
class PostgresStore : public Store {
public:
    PostgresStore(const std::string& address, size_t connections);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    void Transact(const std::function<void(Connection&)>& work) override;
    std::string_view Kind() const override { return "postgresql"; }

private:
    class PostgresConnection;
    pg_conn* Acquire();
    void Release(pg_conn* connection);

    std::string address_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<pg_conn*> idle_;
    std::vector<pg_conn*> all_;
};

}  // namespace tbserver
