/*
 * Works out the reward for a level by a fixed rule and separately loads a list of rewards from an
 * asset. GetReward uses neither Init nor the loaded items, so changing the asset does not change
 * what it returns.
 */
#include "game/core/tables/LevelUpRewardsList.h"

#include "game/core/tables/AssetJson.h"

#include <algorithm>
#include <limits>

void from_json(const nlohmann::json& j, LevelUpReward& reward) {
    reward.Fuel = j.value("Fuel", true);
    reward.Money = j.value("Money", 0);
    reward.Crystals = j.value("Crystals", 0);
}

void from_json(const nlohmann::json& j, LevelUpRewardsList& list) {
    list.items = j.value("items", std::vector<LevelUpReward>{});
}

void LevelUpRewardsList::Init() {
    if (!_current)
        _current = std::make_unique<LevelUpRewardsList>(
            AssetJson::Load<LevelUpRewardsList>("LevelUpRewardsList").value_or(LevelUpRewardsList{}));
}

LevelUpReward LevelUpRewardsList::GetReward(int32_t level) {
    LevelUpReward reward;
    // Level 10 gives 10 crystals and no money; level 7 gives 7 x 100 + 50 = 750 money. Fuel stays
    // true from the struct's default.
    if (level % 5 == 0) {
        reward.Crystals = level;
    } else {
        // A level from a forged profile must not overflow the amount.
        const int64_t money = static_cast<int64_t>(level) * 100 + 50;
        // The sum is made in 64 bits and then limited: level 21474836 would give 2147483650, which
        // is cut to 2147483647.
        reward.Money = static_cast<int32_t>(
            std::clamp<int64_t>(money, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    return reward;
}

void LevelUpRewardsList::ResetForTests() {
    _current.reset();
}
