#pragma once

#include <cstdint>
#include <string>

namespace tbserver {

// What the game server answers that is not stored.
struct ServerSettings {
    // The newest version that older games must update to (GetLockVersion), and the newest one (GetVersion).
    std::string lockVersion = "1.0.0";
    std::string latestVersion = "1.2.2";
    // Leagues are numbered 0 to leagueCount - 1; the weekly result never moves a player beyond them.
    int64_t leagueCount = 6;
};

}  // namespace tbserver
