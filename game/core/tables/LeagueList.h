#pragma once

#include "engine/data/Resources.h"
#include "game/core/player/Price.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One weekly league.
struct LeagueInfo {
    // Localisation key.
    std::string Name;
    int32_t ID = 0;
    std::shared_ptr<const engine::Sprite> Icon;
};

// The prizes of one league: reward row 0 for a demotion, 1 for staying, 2 for a promotion.
struct LeagueReward {
    struct Reward {
        std::vector<Price> Rewards;
    };
    int32_t LeagueID = 0;
    std::vector<Reward> Rewards;
};

void from_json(const nlohmann::json& j, LeagueInfo& league);
void from_json(const nlohmann::json& j, LeagueReward::Reward& reward);
void from_json(const nlohmann::json& j, LeagueReward& reward);

// The weekly leagues and their rewards: the data asset "LeagueList", loaded on first use.
class LeagueList {
public:
    std::vector<LeagueInfo> Leagues;
    std::vector<LeagueReward> LeaguesRewards;

    // Loads the asset and builds both maps on first use.
    static void Init();
    // The league with that ID. An ID the table lacks (from the store or a server reply) reads as the lowest league
    // and is logged once.
    static const LeagueInfo& GetLeague(int32_t id);
    static int32_t GetLeagueCount();
    // Whether the table has a league of that ID.
    static bool HasLeague(int32_t id);
    // The prizes of reward row `rewardId` of that league; none (logged once) for a league or row the table lacks.
    static const std::vector<Price>& GetRewards(int32_t league, int32_t rewardId);

    static void ResetForTests();

private:
    static inline std::unique_ptr<LeagueList> _instance;
    static inline std::map<int32_t, LeagueInfo> leaguesDictionary;
    static inline std::map<int32_t, LeagueReward> rewardsDictionary;
    // What has been logged already, so that a bad ID is said once.
    static inline std::set<int32_t> reportedLeagues;
    static inline std::set<std::pair<int32_t, int32_t>> reportedRewards;
};
