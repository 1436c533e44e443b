#pragma once

#include "game/hangar/rewards/MoneyIcon.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

// The currency icon table, the data asset "MoneyIconsList": at most one icon per currency. The player state's icon
// table (PlayerInfo::ParamIcon) is built from it when the player state is read.
class MoneyIconsList {
public:
    std::vector<MoneyIcon> Icons;

    // Loaded on first use and kept for the run; a missing or malformed asset gives an empty table.
    static const MoneyIconsList& Instance();

    static void ResetForTests() { _instance.reset(); }

private:
    static inline std::unique_ptr<MoneyIconsList> _instance;
};

void from_json(const nlohmann::json& j, MoneyIconsList& list);
