#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tbserver {

// A fixed set of threads that run the store's work, so the HTTP front never waits on a database. Its queue is
// bounded: when it is full a job is refused at once (the front answers 503) rather than held without end.
class WorkerPool {
public:
    WorkerPool(size_t workers, size_t queueLimit);
    // Runs the jobs already queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False when the queue is full; the job is then not run.
    bool TryPost(std::function<void()> job);

private:
    void Work();

    size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tbserver
