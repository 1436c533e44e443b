#pragma once

#include <cstdint>

namespace tbserver {

// The sizes and ranges the functions accept.
struct Limits {
    // A player id is "w" and 32 digits; anything longer names nobody.
    static constexpr int64_t IdBytes = 64;
    static constexpr int64_t DeviceBytes = 256;
    static constexpr int64_t NameBytes = 1024;
    static constexpr int64_t RegionBytes = 64;
    static constexpr int64_t ListBytes = 1024;
    static constexpr int64_t ListPieces = 64;
    // The Base64 text of one store copy.
    static constexpr int64_t SaveBytes = 1536 * 1024;
    // Experience and the statistics are read as 32-bit numbers by every game that sees them.
    static constexpr int64_t Stat = 2147483647;
    static constexpr int64_t Tanks = 3;
    // Experience bounds of an opponent search, and how many opponents one search may ask for.
    static constexpr int64_t Bound = 1000000000000;
    static constexpr int64_t Opponents = 64;
    // Rows of one leaderboard and of one weekly table.
    static constexpr int64_t TopRows = 100;
    static constexpr int64_t ClanMembers = 50;
    // A clan name in UTF-16 units, as the game counts them.
    static constexpr int64_t ClanNameUnits = 32;
    static constexpr int64_t ClanNameBytes = 256;
    // A chat line in UTF-16 units (the game cuts its lines to this), and the lines one player may send in the
    // rate window.
    static constexpr int64_t ChatUnits = 250;
    static constexpr int64_t ChatBytes = 1024;
    static constexpr int64_t ChatBurst = 5;
    static constexpr int64_t ChatWindowSeconds = 10;
    // Chat lines one poll returns.
    static constexpr int64_t ChatPoll = 50;
    // Chat lines a channel keeps: as many as the game holds of a channel, so nothing older can ever be shown.
    static constexpr int64_t ChatKept = 1000;
};

}  // namespace tbserver
