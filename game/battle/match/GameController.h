#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/battle/match/DuelRespController.h"
#include "game/battle/match/GameStatsCounter.h"
#include "game/battle/match/WorldMissionController.h"
#include "game/battle/world/Weapon.h"

#include <memory>
#include <string>
#include <vector>

class DestroybleObject;
class WorldController;
namespace engine {
class Collider;
}

// The match state and event hub of a battle scene: starts the match, takes every death report while it runs,
// ends it and leads back to the hangar.
class GameController : public engine::Component {
public:
    // True while a match is in play.
    static inline bool isGame = false;
    // The counters of the running match, made anew at every level start.
    static inline std::shared_ptr<::GameStatsCounter> GameStatsCounter;
    // The running match controller; none outside a battle scene.
    static inline engine::Ref<GameController> instance;

    // The scene's world controller, which lives as long as this controller.
    ::WorldController* WorldController = nullptr;
    engine::Ref<::WorldMissionController> WorldMissionController;
    engine::Ref<DuelRespController> DuelResp;

    void Init(::WorldController* worldController);
    // Starts or restarts the match.
    void StartLevel();
    void GameOver(const std::string& message);
    void GameWon();
    // Leaves the battle for the hangar.
    void Hungar();

    // The death report of every map object.
    static void ObjectDestroyed(DestroybleObject* object, DestroybleObject* sender, Weapon::WeaponType weaponType,
                                bool sniperShot);
    // Every object reported destroyed, in order: a stand-in that the tests of the map objects read until the
    // match handles the reports. Compared only, never followed.
    static inline std::vector<const DestroybleObject*> DestroyedReports;
    // An object entered (or left) a mission trigger.
    static void ObjectInWaypoint(DestroybleObject* object, engine::Collider* trigger, bool enter);
};
