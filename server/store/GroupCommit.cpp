/*
 * Gathers writes from many callers into shared batches. Submit queues a work with its callback;
 * each thread's Write loop takes the whole queue, passes it to writer_, then reports each entry's
 * outcome. mutex_ guards the queue and the stop flag, and is free while a batch is written, so new
 * entries gather meanwhile.
 */
#include "server/store/GroupCommit.h"

#include <future>

namespace tbserver {

GroupCommit::GroupCommit(size_t threads, Writer writer) : writer_(std::move(writer)) {
    for (size_t i = 0; i < std::max<size_t>(threads, 1); ++i)
        threads_.emplace_back([this] { Write(); });
}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void GroupCommit::Submit(std::function<void(Connection&)> work, std::function<void(std::exception_ptr)> done) {
    auto entry = std::make_unique<Entry>();
    entry->work = std::move(work);
    entry->done = std::move(done);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(entry));
    }
    queued_.notify_one();
}

// Blocks until a writer thread answers, so the lambdas may hold references to this frame. Called
// from inside a work with one thread, it would wait on itself forever.
void GroupCommit::Run(const std::function<void(Connection&)>& work) {
    std::promise<void> committed;
    Submit([&work](Connection& db) { work(db); },
           [&committed](std::exception_ptr error) {
               if (error) {
                   committed.set_exception(error);
               } else {
                   committed.set_value();
               }
           });
    committed.get_future().get();
}

void GroupCommit::Write() {
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The wait ends with an empty queue only when stopping, so entries queued before the stop
        // are still written.
        if (queue_.empty()) return;
        std::vector<std::unique_ptr<Entry>> taken(std::make_move_iterator(queue_.begin()),
                                                  std::make_move_iterator(queue_.end()));
        queue_.clear();
        lock.unlock();
        std::vector<Entry*> batch;
        batch.reserve(taken.size());
        for (const auto& entry : taken)
            batch.push_back(entry.get());
        try {
            writer_(batch);
        } catch (...) {
            // Nothing of the batch committed: every work in it failed, whatever its own outcome.
            for (Entry* entry : batch)
                entry->error = std::current_exception();
        }
        // Runs unlocked, so a callback may Submit again.
        for (Entry* entry : batch)
            entry->done(entry->error);
        lock.lock();
    }
}

}  // namespace tbserver
