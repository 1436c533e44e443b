#pragma once

#include "tests/support/GameDataFixture.h"

#include "game/battle/match/BotDifficulty.h"
#include "game/battle/match/GameController.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/settings/Settings.h"

#include <string>

namespace testsupport {

// The difficulty model before its start-up, over an empty store, a player with no battles and no sheet address.
class DifficultyTest : public GameDataTest {
protected:
    using Stat = PlayerStatsCounter::StatType;

    DifficultyTest() {
        BotDifficulty::ResetForTests();
        Korvalde::Content::Settings::Current().BotDifficultySheetAddress.clear();
        GameController::isGame = false;
    }
    ~DifficultyTest() override {
        BotDifficulty::ResetForTests();
        Korvalde::Content::Settings::Current().BotDifficultySheetAddress.clear();
        GameController::isGame = false;
    }

    static void SetStat(Stat type, float value) {
        PlayerStatsCounter::AddStat(type, value - PlayerStatsCounter::GetStat(type));
    }
    // Tank 0 is of class 0, tank 7 of class 1.
    static void PlayerTank(int32_t tankID) { StaticData::PlayerParams.TankID = tankID; }
    static float Coef(const std::string& key) { return BotDifficulty::calcCoefs.at(key); }
};

}  // namespace testsupport
