/*
 * Admits a connection only while both the total and its address's count are below their caps. Each
 * Slot gives its place back through Release, under the same mutex.
 */
#include "server/http/ConnectionCaps.h"

namespace tbserver {

ConnectionCaps::Slot ConnectionCaps::TryTake(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (open_ >= total_) return {};
    size_t& mine = byAddress_[address];
    if (mine >= perAddress_) {
        // Reached only with a per-address cap of 0: the lookup has just created this entry.
        if (mine == 0) byAddress_.erase(address);
        return {};
    }
    ++mine;
    ++open_;
    return {this, address};
}

void ConnectionCaps::Release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --open_;
    const auto it = byAddress_.find(address);
    if (it != byAddress_.end() && --it->second == 0) byAddress_.erase(it);
}

}  // namespace tbserver
