#pragma once

#include "server/store/Store.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace tbserver {

// Writers that arrive while a transaction is being written wait for the next one, and the first of them to get a
// turn writes every waiting writer's work in one transaction. A commit, and the turn of the write lock, then costs
// once for all of them instead of once each; every writer returns only after the commit that holds its work, so
// an answer never runs ahead of its save.
class GroupCommit {
public:
    struct Entry {
        const std::function<void(Connection&)>* work = nullptr;
        // Set when this entry's own work failed (and its effects were undone), or its batch did not commit.
        std::exception_ptr error;
    };
    // Writes one batch in one transaction, each entry's work in turn: a work that throws is undone alone and its
    // entry's error set. Throws when the batch as a whole did not commit.
    using Writer = std::function<void(const std::vector<Entry*>& batch)>;

    // `writers`: batches that may be written at once (one for a backend with a single writer).
    explicit GroupCommit(size_t writers) : writers_(writers) {}

    // Runs the work in the next batch; returns once that batch has committed, or throws what the work threw.
    void Run(const std::function<void(Connection&)>& work, const Writer& writer);

private:
    struct Pending {
        Entry entry;
        bool taken = false;
        bool done = false;
        std::condition_variable wake;
    };
    // Batches one writer writes in a row before it answers its own caller.
    static constexpr int kRounds = 4;

    size_t writers_;
    std::mutex mutex_;
    std::deque<Pending*> queue_;
    size_t writing_ = 0;
};

}  // namespace tbserver
