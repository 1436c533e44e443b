#pragma once

#include "tests/game/match/BattleScenarioFixture.h"

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/core/player/StaticData.h"
#include "game/core/store/SavePrefs.h"
#include "game/interface/TutorialMessage.h"
#include "game/tutorials/PolygonTutorial.h"

#include <glm/geometric.hpp>

#include <string>

namespace training {

// The training ground as a new player meets it: the scene "Tutorial" from its map file, a store with no hangar
// tutorial step, frames on the virtual clock.
class TrainingGroundTest : public testsupport::BattleScenarioTest {
protected:
    TrainingGroundTest() {
        engine::Screen::SetResolution(1080, 1920, false);
        Korvalde::SavePrefs::SetInt("HungarTutorial", 0, false);
    }

    // Loads the training ground and runs until its first explanation is up.
    bool Open() {
        // As the start-up leaves it for a new player.
        StaticData::CurrentScene = "Tutorial";
        if (!engine::SceneManager::LoadScene("Tutorial")) return false;
        return RunUntil(
            [] {
                return PolygonTutorial::instantiate && PolygonTutorial::instantiate->BaseControlMessage &&
                       PolygonTutorial::instantiate->BaseControlMessage->IsShown() && engine::Time::TimeScale() == 1.0f;
            },
            5.0f);
    }
    static PolygonTutorial& Tutorial() { return *PolygonTutorial::instantiate; }
    static int32_t Step() { return PolygonTutorial::instantiate ? PolygonTutorial::instantiate->Step() : -1; }
    static MapActiveObject* Player() { return WorldController::PlayerMachine.Get(); }
    static MapActiveObject* Target(int i) {
        TankDuelist* duelist = (i == 0 ? Tutorial().TargetDuelist0 : Tutorial().TargetDuelist1).Get();
        return duelist ? duelist->mapActiveObject() : nullptr;
    }
    static std::string Counter() { return Tutorial().NotePanel ? Tutorial().NotePanel->Second() : std::string(); }
    static std::string Note() { return Tutorial().NoteMessage ? Tutorial().NoteMessage->Text() : std::string(); }
    bool RunUntilStep(int32_t step, float seconds) {
        return RunUntil([step] { return Step() == step; }, seconds);
    }
    // The player's shell finishes the target off, through the binoculars or not.
    static void Kill(MapActiveObject* target, bool sniperShot) {
        target->Hit(1.0e6f, target->center(), engine::Vector3(0.0f, 0.0f, 1.0f), Player(), Weapon::WeaponType::Maingun,
                    sniperShot);
    }
    // The scripted tank stands at the point.
    void PutPlayerAt(const engine::Vector3& point) {
        Player()->GetNode()->SetPosition(point + engine::Vector3(0.0f, 0.5f, 0.0f));
        Frame();
        Frame();
    }
};

}  // namespace training
