/*
 * Loads the leagues and their rewards once and answers lookups by ID from two maps. Each lookup
 * calls Init first, so callers need no set-up step. Lookups return references: to map entries, or
 * to static empty objects when there is nothing to give. The sets of reported IDs keep a repeated
 * bad request from filling the log.
 */
#include "game/core/tables/LeagueList.h"

#include "engine/core/Log.h"
#include "game/core/tables/AssetJson.h"

void from_json(const nlohmann::json& j, LeagueInfo& league) {
    league.Name = j.value("Name", std::string());
    league.ID = j.value("ID", 0);
    league.Icon = AssetJson::Sprite(j, "Icon");
}

void from_json(const nlohmann::json& j, LeagueReward::Reward& reward) {
    reward.Rewards = j.value("Rewards", std::vector<Price>{});
}

void from_json(const nlohmann::json& j, LeagueReward& reward) {
    reward.LeagueID = j.value("LeagueID", 0);
    reward.Rewards = j.value("Rewards", std::vector<LeagueReward::Reward>{});
}

// The nested vectors are converted through the from_json overloads above; a missing key gives an
// empty vector.
void from_json(const nlohmann::json& j, LeagueList& list) {
    list.Leagues = j.value("Leagues", std::vector<LeagueInfo>{});
    list.LeaguesRewards = j.value("LeaguesRewards", std::vector<LeagueReward>{});
}

void LeagueList::Init() {
    if (_instance) return;
    // When Load gives no value, an empty list is stored instead. The instance then exists, so
    // later calls do not try to load again.
    _instance = std::make_unique<LeagueList>(AssetJson::Load<LeagueList>("LeagueList").value_or(LeagueList{}));
    for (const LeagueInfo& league : _instance->Leagues) {
        // emplace does not overwrite, so the first entry with an ID wins and a later duplicate is
        // logged and left out of the map.
        if (!leaguesDictionary.emplace(league.ID, league).second)
            engine::Log::Error("LeagueList: the league ID " + std::to_string(league.ID) + " is listed twice");
    }
    for (const LeagueReward& reward : _instance->LeaguesRewards) {
        if (!rewardsDictionary.emplace(reward.LeagueID, reward).second)
            engine::Log::Error("LeagueList: the rewards of league " + std::to_string(reward.LeagueID) +
                               " are listed twice");
    }
}

const LeagueInfo& LeagueList::GetLeague(int32_t id) {
    Init();
    if (auto found = leaguesDictionary.find(id); found != leaguesDictionary.end()) return found->second;
    // An ID from the store or a server reply that this build's table does not have.
    if (reportedLeagues.insert(id).second)
        engine::Log::Warning("LeagueList: no league has the ID " + std::to_string(id) + ", the lowest league is used");
    if (leaguesDictionary.empty()) {
        static const LeagueInfo none;
        return none;
    }
    // The map is ordered by ID, so its first entry is the league with the smallest ID, wherever it
    // stands in the asset.
    return leaguesDictionary.begin()->second;
}

int32_t LeagueList::GetLeagueCount() {
    Init();
    // Counts the asset's entries, so an ID listed twice counts twice here although the map holds
    // it once.
    return static_cast<int32_t>(_instance->Leagues.size());
}

bool LeagueList::HasLeague(int32_t id) {
    Init();
    return leaguesDictionary.contains(id);
}

const std::vector<Price>& LeagueList::GetRewards(int32_t league, int32_t rewardId) {
    Init();
    if (auto found = rewardsDictionary.find(league); found != rewardsDictionary.end()) {
        const auto& rows = found->second.Rewards;
        // The sign is tested before the cast, since a negative row number would turn into a huge
        // unsigned index. With three rows, 0 to 2 are accepted.
        if (rewardId >= 0 && static_cast<size_t>(rewardId) < rows.size())
            return rows[static_cast<size_t>(rewardId)].Rewards;
    }
    if (reportedRewards.insert({league, rewardId}).second)
        engine::Log::Warning("LeagueList: league " + std::to_string(league) + " has no reward row " +
                             std::to_string(rewardId) + ", nothing is paid");
    static const std::vector<Price> none;
    return none;
}

void LeagueList::ResetForTests() {
    _instance.reset();
    // Init adds to the maps without clearing them, so entries left here would win over those of
    // the next load. References handed out earlier become invalid.
    leaguesDictionary.clear();
    rewardsDictionary.clear();
    reportedLeagues.clear();
    reportedRewards.clear();
}
