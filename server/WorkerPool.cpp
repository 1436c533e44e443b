/*
 * Runs posted jobs on a fixed number of threads, taking them in the order they were queued. The
 * mutex guards the queue and the stopping flag, and the condition variable wakes threads for
 * either.
 */
#include "server/WorkerPool.h"

namespace tbserver {

WorkerPool::WorkerPool(size_t workers, size_t queueLimit) : queueLimit_(queueLimit) {
    for (size_t i = 0; i < workers; ++i)
        threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

bool WorkerPool::TryPost(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= queueLimit_) return false;
        queue_.push_back(std::move(job));
    }
    ready_.notify_one();
    return true;
}

void WorkerPool::Work() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // The wait ends with an empty queue only when the pool is stopping, so the jobs still
            // queued are run before a thread leaves.
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // The lock is released by now, so a long job holds up neither TryPost nor the other
        // threads.
        job();
    }
}

}  // namespace tbserver
