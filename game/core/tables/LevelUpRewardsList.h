#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The reward for reaching a level.
struct LevelUpReward {
    bool Fuel = true;
    int32_t Money = 0;
    int32_t Crystals = 0;
};

void from_json(const nlohmann::json& j, LevelUpReward& reward);

// The level-up rewards. The asset "LevelUpRewardsList" lists rewards, but the rewards handed out follow a fixed
// rule (GetReward).
class LevelUpRewardsList {
public:
    std::vector<LevelUpReward> items;

    // Loads the asset on first use; nothing in the game needs it.
    static void Init();
    // Fuel always; a multiple of 5 gives `level` crystals, any other level level x 100 + 50 silver.
    static LevelUpReward GetReward(int32_t level);

    static void ResetForTests();

private:
    static inline std::unique_ptr<LevelUpRewardsList> _current;
};
