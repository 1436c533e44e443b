#pragma once

#include "server/store/ConnectionPool.h"
#include "server/store/GroupCommit.h"
#include "server/store/Store.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tbserver {

// The embedded backend: one database file in write-ahead-log mode, every commit in the log before the answer goes
// out, so that a save the server acknowledged outlives a crash of the process. A connection per concurrent
// transaction: readers run side by side on their snapshots; writers wait for the writer connection, which takes
// every waiting writer into its next transaction. A transaction said to read runs again as a writer when its
// snapshot turns out stale at a first write.
class SqliteStore : public Store {
public:
    SqliteStore(const std::string& path, size_t connections);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void Transact(const std::function<void(Connection&)>& work, Access access = Access::Write) override;
    void WriteLater(std::function<void(Connection&)> work, std::function<void(std::exception_ptr)> done) override;
    std::string_view Kind() const override { return "sqlite"; }

private:
    class SqliteConnection;

    std::string path_;
    void CheckpointLoop();
    void WriteBatch(const std::vector<GroupCommit::Entry*>& batch);

    // One writer of this process at a time.
    std::mutex writer_;
    // A connection and a thread of their own copy the log into the database, off the writers' path; the workers'
    // connections call logFull_ when it has grown.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointDue_;
    bool logIsFull_ = false;
    bool stopping_ = false;
    std::function<void()> logFull_ = [this] {
        {
            std::lock_guard lock(checkpointMutex_);
            logIsFull_ = true;
        }
        checkpointDue_.notify_one();
    };
    ConnectionPool<SqliteConnection> pool_;
    // Only the batch being written uses it: one batch at a time.
    std::unique_ptr<SqliteConnection> writerConnection_;
    GroupCommit batches_{1, [this](const std::vector<GroupCommit::Entry*>& batch) { WriteBatch(batch); }};
    std::unique_ptr<SqliteConnection> checkpoints_;
    std::thread checkpointer_;
};

}  // namespace tbserver
