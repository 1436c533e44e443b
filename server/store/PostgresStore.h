#pragma once

#include "server/store/ConnectionPool.h"
#include "server/store/GroupCommit.h"
#include "server/store/Store.h"

#include <memory>
#include <string>
#include <vector>

struct pg_conn;

namespace tbserver {

// The backend for a deployment that outgrows one machine: several servers may share one PostgreSQL database.
// A connection per store worker, each with its statements prepared once; a transaction that loses a deadlock or a
// serialisation conflict to another one is run again. Writers waiting for a connection are taken into the next
// transaction that starts, each in a savepoint of its own, so that their commits share one log flush.
class PostgresStore : public Store {
public:
    PostgresStore(const std::string& address, size_t connections);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    void Transact(const std::function<void(Connection&)>& work, Access access = Access::Write) override;
    void WriteLater(std::function<void(Connection&)> work, std::function<void(std::exception_ptr)> done) override;
    std::string_view Kind() const override { return "postgresql"; }

private:
    class PostgresConnection;

    void WriteBatch(const std::vector<GroupCommit::Entry*>& batch);

    std::string address_;
    ConnectionPool<PostgresConnection> pool_;
    // Set once the pool is made: every connection but one may be writing a batch at once.
    std::unique_ptr<GroupCommit> batches_;
};

}  // namespace tbserver
