#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/battle/match/DuelRespController.h"
#include "game/battle/match/GameStatsCounter.h"
#include "game/battle/match/WorldMissionController.h"
#include "game/battle/world/weapons/Weapon.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBasePing.h"
#include "game/interface/TutorialMessage.h"

#include <memory>
#include <string>

class DestroybleObject;
class MapActiveObject;
class WorldController;
namespace engine {
class Collider;
}

// The match state and event hub of a battle scene: starts the match, takes every death report while it runs,
// ends it and leads back to the hangar.
class GameController : public engine::Component {
public:
    // True while a match is in play.
    static inline bool& isGame = DataBasePing::matchInPlay;
    // The counters of the running match, made anew at every level start.
    static inline std::shared_ptr<::GameStatsCounter> GameStatsCounter;
    // The running match controller; none outside a battle scene.
    static inline engine::Ref<GameController> instance;

    // The hangar tutorial's steps that shape a battle.
    static constexpr int32_t TutorialBattleStep = 9;
    static constexpr int32_t FirstBattleStep = 11;
    // Seconds of game time until a destroyed tank comes back.
    static constexpr float RespTime = 11.0f;

    // The scene's world controller, which lives as long as this controller.
    ::WorldController* WorldController = nullptr;
    engine::Ref<::WorldMissionController> WorldMissionController;
    engine::Ref<DuelRespController> DuelResp;
    // The kill-count note of the tutorial battle; none otherwise.
    engine::Ref<TutorialMessage> noteMessage;

    void Init(::WorldController* worldController);
    // Starts or restarts the match.
    void StartLevel();
    void GameOver(const std::string& message);
    void GameWon();
    // Leaves the battle for the hangar.
    void Hungar();

    // The training ground's tutorial hears of every object destroyed while it runs; it registers itself here.
    static inline void (*TrainingTargetDestroyed)(DestroybleObject* object, bool sniperShot) = nullptr;

    // The death report of every map object.
    static void ObjectDestroyed(DestroybleObject* object, DestroybleObject* sender, Weapon::WeaponType weaponType,
                                bool sniperShot);
    // An object entered (or left) a mission trigger.
    static void ObjectInWaypoint(DestroybleObject* object, engine::Collider* trigger, bool enter);
    void CheckTrigger(WorldMissionController::MissionTriggerEvent& trigger, bool enter);
    // Stops the match without a result once every objective is met.
    void CheckWon();
    // The objectives' view of a destroyed object.
    void CheckTargets(DestroybleObject* object);

    // How the player's destroyed tank comes back.
    enum class PlayerResp {
        // The restore window's free restore brings it back.
        None,
        // The tutorial battle: after 2 seconds, closing the scoreboard.
        Tutorial,
        // After RespTime with the restore window's countdown.
        Automatic,
    };
    static PlayerResp PlayerRespawn();
    // The player's death opens the restore window.
    static bool OffersRestore() { return TutorialProgress::HungarStep() >= FirstBattleStep; }

    void Start() override;
    void OnDestroy() override;
    void OnQuit() override;

private:
    engine::Routine StartGame();
    void StartTutorialBattle();
    void CountPlayerKill(MapActiveObject* player, Weapon::WeaponType weaponType, bool sniperShot);
    void RespDestroyed(DestroybleObject* object, bool playerDied);
    static void PayFor(const DestroybleObject* object);
};
