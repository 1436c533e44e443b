#pragma once

#include "GameDataFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/persistent/StaticController.h"
#include "game/content/GameContent.h"
#include "game/core/player/StaticData.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/MissionData.h"

#include <gtest/gtest.h>

namespace testsupport {

// A whole battle as the game runs it: the game's content, the shared controllers and the mission table, a
// returning player past the first-visit tutorials with the starter tank, frames on the virtual clock.
class BattleScenarioTest : public GameDataTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    BattleScenarioTest() {
        Korvalde::Content::RegisterGameContent(Rt());
        StaticController::Load();
        MissionData::Init();
        Korvalde::SavePrefs::SetInt("HungarTutorial", 13, false);
    }
    ~BattleScenarioTest() override { StaticController::ResetForTests(); }

    void Frame() { Rt().Tick(kFrame); }
    // Frames until `done` holds, for at most `realSeconds` of the run's clock.
    template <class Done>
    bool RunUntil(Done done, float realSeconds) {
        for (float t = 0.0f; t < realSeconds && !done(); t += kFrame)
            Frame();
        return done();
    }
    // Loads the mission's arena and waits out the waiting room.
    bool StartBattle(int32_t mission) {
        StaticData::CurrentMission = mission;
        if (!engine::SceneManager::LoadScene(MissionData::Missions().at(static_cast<size_t>(mission)).LevelName))
            return false;
        Frame();
        return engine::Time::TimeScale() == 0.0f && RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 20.0f);
    }
};

}  // namespace testsupport
