#include "server/store/GroupCommit.h"

namespace tbserver {

void GroupCommit::Run(const std::function<void(Connection&)>& work, const Writer& writer) {
    Pending mine;
    mine.entry.work = &work;
    std::unique_lock lock(mutex_);
    queue_.push_back(&mine);
    mine.wake.wait(lock, [&] { return mine.done || (!mine.taken && writing_ < writers_); });
    if (!mine.done) {
        ++writing_;
        // The writer keeps the turn while writers wait, up to a bound: it is running already, whereas handing the
        // turn on would wait for another thread to be woken and scheduled.
        for (int round = 0; round < kRounds && !queue_.empty(); ++round) {
            std::vector<Pending*> taken(queue_.begin(), queue_.end());
            queue_.clear();
            std::vector<Entry*> batch;
            batch.reserve(taken.size());
            for (Pending* pending : taken) {
                pending->taken = true;
                batch.push_back(&pending->entry);
            }
            lock.unlock();
            try {
                writer(batch);
            } catch (...) {
                // Nothing of the batch committed: every work in it failed, whatever its own outcome.
                for (Entry* entry : batch)
                    entry->error = std::current_exception();
            }
            lock.lock();
            for (Pending* pending : taken) {
                pending->done = true;
                if (pending != &mine) pending->wake.notify_one();
            }
        }
        --writing_;
        // The first writer still waiting takes the next turn.
        if (!queue_.empty()) queue_.front()->wake.notify_one();
    }
    lock.unlock();
    if (mine.entry.error) std::rethrow_exception(mine.entry.error);
}

}  // namespace tbserver
