#include "server/functions/TopCache.h"

namespace tbserver {

uint64_t TopCache::Generation() {
    std::lock_guard lock(mutex_);
    return generation_;
}

std::shared_ptr<const TopLines> TopCache::Rows(const std::string* region, uint64_t seen,
                                               const std::function<TopLines()>& load) {
    // The world's key cannot be a region: a region's key starts with its marker.
    const std::string key = region ? "r" + *region : "w";
    {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(key);
        if (it != entries_.end() && it->second.generation == generation_ &&
            std::chrono::steady_clock::now() - it->second.readAt < maxAge_)
            return it->second.rows;
    }
    // Read outside the lock and kept under the generation seen before the snapshot began: after a change
    // committed since, they are never handed out.
    const auto readAt = std::chrono::steady_clock::now();
    auto rows = std::make_shared<const TopLines>(load());
    std::lock_guard lock(mutex_);
    if (entries_.size() >= kMaxEntries && !entries_.contains(key)) entries_.clear();
    entries_[key] = Entry{rows, seen, readAt};
    return rows;
}

void TopCache::Invalidate() {
    std::lock_guard lock(mutex_);
    ++generation_;
}

}  // namespace tbserver
