#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/StaticNavigation.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/pools/BulletController.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/battle/world/pools/ExplosionController.h"
#include "game/battle/world/tank/MachineCameraPoint.h"
#include "game/core/tables/MissionData.h"
#include "game/interface/TutorialController.h"

#include <cstdint>
#include <memory>
#include <vector>

class BotDifficultyParams;
class PlayerParams;
class Building;
class BuildingPart;
class CollisionTree;
class TankDuelist;
class Tree;
class Vehicle;

// The root component of every battle scene: sets the scene up when it wakes and places everyone at every level
// start. One battle scene lives at a time, so its shared lists are static.
class WorldController : public engine::Component {
public:
    // ---- set in the scene data ----
    engine::Ref<engine::Node> TreeParent;
    engine::Ref<engine::Node> BuildingsParent;
    engine::Ref<engine::Node> VehiclesParent;
    engine::Ref<engine::Node> CollectableItems;
    engine::Ref<engine::Node> StartPosition;
    std::vector<engine::Ref<engine::Collider>> GroundColliders;
    engine::Ref<::StaticNavigation> StaticNavigation;
    std::vector<engine::Ref<engine::Node>> PlayerTankAdditionals;
    engine::Ref<engine::Light> worldLight;

    // ---- set during set-up ----
    engine::Ref<MachineCameraPoint> CameraTransform;
    engine::Ref<::GameController> GameController;
    // The scene's tutorial, none in a plain battle.
    engine::Ref<TutorialController> Tutorial;
    engine::Ref<::BulletController> BulletController;
    engine::Ref<::ExplosionController> ExplosionController;
    engine::Ref<::CollectableItemsController> CollectableItemsController;

    // ---- valid while a battle scene lives ----
    static inline engine::Ref<MapActiveObject> PlayerMachine;
    static inline engine::Ref<FightUI::FightUI> FightUi;
    static inline std::vector<engine::Ref<engine::Collider>> Ground;
    static inline engine::Ref<engine::Light> WorldLight;
    // What explosions and the EMS visit: trees at their node positions, the rest at their centres.
    static inline std::vector<engine::Ref<DestroybleObject>> TreeList;
    static inline std::vector<engine::Ref<DestroybleObject>> CollisionTreeList;
    static inline std::vector<engine::Ref<MapActiveObject>> BuildingsList;
    static inline std::vector<engine::Ref<MapActiveObject>> BuildingsPartsList;
    static inline std::vector<engine::Ref<MapActiveObject>> VehiclesList;
    static inline std::vector<engine::Ref<TankDuelist>> TankDuelistList;
    static inline std::vector<engine::Ref<MapActiveObject>> TankDuelistMapActiveList;
    // What the player's side attacks, and what the opposing side attacks.
    static inline std::vector<engine::Ref<MapActiveObject>> PlayerTargets;
    static inline std::vector<engine::Ref<MapActiveObject>> EnemyTargets;

    WorldController() = default;
    WorldController(const WorldController&) = default;

    // The scene's set-up.
    void Awake() override;
    void OnDestroy() override;

    // Places everyone for a match start or a restart.
    void StartLevel();
    void FillTargets();
    // Chooses the bots' identities, difficulties, tanks and sides, creating the bots the scene lacks.
    void DuelistsInit();
    // Chooses each bot's tank (written into its identity's TankID) and returns its technology levels.
    std::vector<std::vector<int32_t>> SetDuelistsTanks(
        std::vector<::PlayerParams>& players, const std::vector<std::shared_ptr<BotDifficultyParams>>& difficulty);

    static bool IsGroundCollider(const engine::Collider* collider);

    // The mission this scene plays.
    const Mission& CurrentMission() const { return *_mission; }

private:
    void FindPlayerMachine();
    void PlaceCamera();
    void FindFightUi();
    void FillObjectLists();
    // The scene carries a tutorial and it runs.
    bool TutorialActive() const { return Tutorial && Tutorial->Active; }
    // Every bot of a training scene: a built-in identity, no technologies, a default difficulty.
    void TrainingDuelistsInit();

    engine::RunTimeState<Mission> _mission;
};
