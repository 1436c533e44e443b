#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tbtools {

struct SqlCall;

// The game server's functions over an in-memory state: sign-in by device, the store copy, profiles and statistics,
// opponents near an experience range, leaderboards and the weekly league. Answers are reply texts (a header line
// of column names, then rows of tab-separated cells). Safe to call from several threads.
class DevServer {
public:
    struct Options {
        // The newest locked version (GetLockVersion) and the newest version (GetVersion).
        std::string lockVersion = "1.0.0";
        std::string latestVersion = "1.2.2";
    };
    struct Answer {
        int status = 200;
        std::string body;
    };

    explicit DevServer(Options options) : options_(std::move(options)) {}

    // One statement as the game sends it in "req".
    Answer Handle(const std::string& statement);

private:
    struct Player {
        std::string id;
        std::string name;
        int64_t exp = 0;
        std::string region;
        std::string equip = "0|1";
        int64_t tank = 0;
        std::string tech = "0";
        int64_t gameStart = 0, gameWon = 0, deaths = 0, kills = 0, moneyGain = 0;
        std::string accuracy = "0.0";
        int64_t league = 0;
        int64_t saveVersion = 0;
        std::string save;
    };

    Answer Call(const SqlCall& call);
    static std::string Row(const Player& p);
    std::vector<const Player*> Ranked() const;

    Options options_;
    std::mutex mutex_;
    std::map<std::string, Player> players_;
    std::map<std::string, std::string> idByDevice_;
};

}  // namespace tbtools
