#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace tbserver {

// The connections of one backend, each lent to one transaction at a time; a transaction that finds them all lent
// waits for one to come back.
template <class C>
class ConnectionPool {
public:
    // A connection on loan, given back when the lease ends.
    class Lease {
    public:
        Lease(ConnectionPool& pool, C* connection) : pool_(pool), connection_(connection) {}
        ~Lease() { pool_.Release(connection_); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        C& operator*() const { return *connection_; }
        C* operator->() const { return connection_; }

    private:
        ConnectionPool& pool_;
        C* connection_;
    };

    void Add(std::unique_ptr<C> connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(connection.get());
        all_.push_back(std::move(connection));
    }
    C& Front() { return *all_.front(); }

    Lease Acquire() {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return !idle_.empty(); });
        C* connection = idle_.back();
        idle_.pop_back();
        return Lease(*this, connection);
    }

private:
    void Release(C* connection) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(connection);
        }
        released_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<C*> idle_;
    std::vector<std::unique_ptr<C>> all_;
};

}  // namespace tbserver
