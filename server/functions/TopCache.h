#pragma once

#include "server/store/Store.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tbserver {

// A top as it goes out, rendered once when it is read: each row's player id and its reply line after the id cell.
// Only the viewer's own row shows its id, so a reply is the lines joined, one id put in.
struct TopLines {
    std::vector<std::string> ids;
    std::vector<std::string> tails;
};

// The rows of the world top and of each regional top, kept between requests: a top is read far more often than it
// changes. The game server drops them all after any committed change that may move, rename or re-clan a player;
// rows older than the maximum age are read again anyway, for changes made by other servers on a shared database.
class TopCache {
public:
    explicit TopCache(std::chrono::milliseconds maxAge = std::chrono::milliseconds(1000)) : maxAge_(maxAge) {}

    // The generation to pass to Rows, taken before the transaction reads anything: rows read on a snapshot older
    // than a change must not be kept as newer.
    uint64_t Generation();
    // The rows of one top (no region: the world's), kept or freshly read by `load`.
    std::shared_ptr<const TopLines> Rows(const std::string* region, uint64_t seen,
                                         const std::function<TopLines()>& load);
    // After a committed change: rows read before it are no longer handed out.
    void Invalidate();

private:
    struct Entry {
        std::shared_ptr<const TopLines> rows;
        uint64_t generation = 0;
        std::chrono::steady_clock::time_point readAt;
    };
    // Regions are texts the players send; the kept tops are bounded all the same.
    static constexpr size_t kMaxEntries = 1024;

    std::chrono::milliseconds maxAge_;
    std::mutex mutex_;
    uint64_t generation_ = 0;
    std::map<std::string, Entry> entries_;
};

}  // namespace tbserver
