#pragma once

#include "server/store/Store.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tbserver {

// The store's writers: threads of their own that take every write waiting into their next transaction. A commit,
// and the turn of the write lock, then costs once for all of them instead of once each, and a writer busy with one
// batch goes straight on to the next without waiting to be woken. Each write is answered only after the commit
// that holds it, so an answer never runs ahead of its save.
class GroupCommit {
public:
    struct Entry {
        std::function<void(Connection&)> work;
        std::function<void(std::exception_ptr)> done;
        // Set when this entry's own work failed (and its effects were undone), or its batch did not commit.
        std::exception_ptr error;
    };
    // Writes one batch in one transaction, each entry's work in turn: a work that throws is undone alone and its
    // entry's error set. Throws when the batch as a whole did not commit.
    using Writer = std::function<void(const std::vector<Entry*>& batch)>;

    // `threads`: batches written at once (one for a backend with a single writer).
    GroupCommit(size_t threads, Writer writer);
    // Writes what is queued, then joins the threads.
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Queues the work; `done` is called on a writer thread once its batch has committed (no error) or failed.
    void Submit(std::function<void(Connection&)> work, std::function<void(std::exception_ptr)> done);
    // Runs the work in the next batch and returns once that has committed, or throws what failed.
    void Run(const std::function<void(Connection&)>& work);

private:
    void Write();

    Writer writer_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::unique_ptr<Entry>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tbserver
