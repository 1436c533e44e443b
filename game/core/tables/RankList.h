#pragma once

#include "engine/data/Resources.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A rank: its name key and the level at which it starts.
struct RankInfo {
    std::string Name;
    int32_t Level = 0;
    std::shared_ptr<const engine::Sprite> Icon;
};

void from_json(const nlohmann::json& j, RankInfo& rank);

// The ranks that the player's level reaches: the data asset "RankList", in ascending Level, loaded on first use.
class RankList {
public:
    std::vector<RankInfo> items;

    static void Init();
    // The rank that `level` belongs to: the first rank whose successor starts above it, else the last. A level
    // below the second rank's gives the first rank.
    static const RankInfo& GetRankInfo(int32_t level);
    // The rank that starts exactly at `level`, searched from the second rank on; none otherwise.
    static const RankInfo* GetRankInfoOnLevel(int32_t level);

    static void ResetForTests();

private:
    static inline std::unique_ptr<RankList> _current;
};
