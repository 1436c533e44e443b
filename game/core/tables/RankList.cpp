/*
 * Finds the rank for a level by walking a list loaded on first use. Both searches rely on the list
 * ascending by Level and return entries of the loaded list, which stay valid until ResetForTests.
 */
#include "game/core/tables/RankList.h"

#include "game/core/tables/AssetJson.h"

void from_json(const nlohmann::json& j, RankInfo& rank) {
    rank.Name = j.value("Name", std::string());
    rank.Level = j.value("Level", 0);
    rank.Icon = AssetJson::Sprite(j, "Icon");
}

void from_json(const nlohmann::json& j, RankList& list) {
    list.items = j.value("items", std::vector<RankInfo>{});
}

void RankList::Init() {
    if (!_current) _current = std::make_unique<RankList>(AssetJson::Load<RankList>("RankList").value_or(RankList{}));
}

const RankInfo& RankList::GetRankInfo(int32_t level) {
    Init();
    const auto& ranks = _current->items;
    if (ranks.empty()) {
        static const RankInfo none;
        return none;
    }
    // With ranks starting at 0, 5 and 10, level 7 stops at the second, because the third starts
    // above 7; level 12 runs through to the last.
    for (size_t i = 0; i + 1 < ranks.size(); ++i)
        if (ranks[i + 1].Level > level) return ranks[i];
    return ranks.back();
}

const RankInfo* RankList::GetRankInfoOnLevel(int32_t level) {
    Init();
    const auto& ranks = _current->items;
    // The walk ends at the first rank starting above the level, so an out-of-order list could hide
    // a match.
    for (size_t i = 1; i < ranks.size() && ranks[i].Level <= level; ++i)
        if (ranks[i].Level == level) return &ranks[i];
    return nullptr;
}

void RankList::ResetForTests() {
    _current.reset();
}
