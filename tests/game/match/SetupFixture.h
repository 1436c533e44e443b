#pragma once

#include "tests/game/battle/TankFixture.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/match/DuelRespController.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/TankDuelistNames.h"
#include "game/battle/match/TeamDuelRespController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/tank/MachineCameraPoint.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"
#include "game/content/CoreTemplates.h"
#include "game/content/FightUiTemplates.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/tables/MissionData.h"
#include "game/tutorials/PolygonTutorial.h"

#include <string>
#include <vector>

namespace testsupport {

// A small battle scene made in code: a ground box, a spawn set, the persistent controllers and the display's
// template, with the battle's shared state back at its start.
class SetupTest : public TankTest {
protected:
    SetupTest() {
        ResetSetup();
        Korvalde::Content::RegisterCoreTemplates(engine::Resources::Get());
        Korvalde::Content::RegisterFightUiTemplates(engine::Resources::Get());
        StaticController::Load();
        MissionData::Init();
    }
    ~SetupTest() override {
        ResetSetup();
        StaticController::ResetForTests();
    }

    static void ResetSetup() {
        WorldController::PlayerMachine = nullptr;
        WorldController::TankDuelistList.clear();
        WorldController::TankDuelistMapActiveList.clear();
        WorldController::BuildingsList.clear();
        WorldController::BuildingsPartsList.clear();
        WorldController::VehiclesList.clear();
        WorldController::TreeList.clear();
        WorldController::CollisionTreeList.clear();
        DataBaseManager::BotsParams.clear();
        GameCenterManager::ResetForTests();
        TankDuelistNames::ResetForTests();
        TeamDuelRespController::factionChoosed = false;
        GameController::isGame = false;
        GameController::instance = nullptr;
        PolygonTutorial::isActive = false;
        engine::Time::SetTimeScale(1.0f);
    }

    // The mission table with one mission of `value` participants, played next.
    static void PlayMission(float value, Mission::MissionType type = Mission::MissionType::Deathmatch) {
        Mission mission;
        mission.LevelName = "TestArena";
        mission.Type = type;
        mission.Value = value;
        MissionData::SetMissions({mission});
        StaticData::CurrentMission = 0;
    }

    // A spawn set with a point at each position, turned to `yaw`.
    static Tavro_AIWaypointsContainer* SpawnSet(const std::string& name, const std::vector<engine::Vector3>& points,
                                                float yaw = 0.0f) {
        engine::Node* node = engine::Node::Create(name);
        auto* set = node->AddComponent<Tavro_AIWaypointsContainer>();
        for (size_t i = 0; i < points.size(); ++i) {
            engine::Node* point = engine::Node::Create(name + std::to_string(i), node);
            point->SetPosition(points[i]);
            point->SetEulerAngles({0.0f, yaw, 0.0f});
            set->waypoints.emplace_back(point);
        }
        return set;
    }

    // A catalogue tank carrying a bot brain, under `parent` (as a map places it) or at the scene root.
    static TankDuelist* PlacedBot(int32_t tankID, engine::Node* parent = nullptr) {
        engine::Node* node = engine::Resources::Get().Instantiate(TankParamsList::GetTank(tankID).Prefab, parent);
        return node->AddComponent<TankDuelist>();
    }

    struct Scene {
        WorldController* world = nullptr;
        DuelRespController* respawn = nullptr;
        engine::Node* vehicles = nullptr;
        Tavro_AIWaypointsContainer* spawns = nullptr;
    };

    // The scene goes live as a map does: the builder fills the world controller and its respawn controller on an
    // inactive node, then the node wakes. `placeBots` adds bots under the vehicles' root before that.
    Scene BuildScene(bool withRespawn = true, const std::function<void(Scene&)>& placeBots = {}) {
        Scene scene;
        Ground();
        scene.vehicles = engine::Node::Create("Vehicles");
        scene.spawns = SpawnSet("Spawn", {{-150.0f, 0.0f, 0.0f},
                                          {150.0f, 0.0f, 0.0f},
                                          {0.0f, 0.0f, 150.0f},
                                          {0.0f, 0.0f, -150.0f},
                                          {100.0f, 0.0f, 100.0f},
                                          {-100.0f, 0.0f, -100.0f}});
        if (placeBots) placeBots(scene);
        engine::Node* root = engine::Node::Create("World");
        root->SetActive(false);
        scene.world = root->AddComponent<WorldController>();
        scene.world->VehiclesParent = scene.vehicles;
        scene.world->StartPosition = engine::Node::Create("StartPosition");
        scene.world->GroundColliders = WorldController::Ground;
        if (withRespawn) {
            scene.respawn = root->AddComponent<DuelRespController>();
            scene.respawn->RespPoints = scene.spawns;
        }
        root->SetActive(true);
        return scene;
    }

    static std::vector<TankDuelist*> Bots() {
        std::vector<TankDuelist*> bots;
        for (const auto& bot : WorldController::TankDuelistList)
            bots.push_back(bot.Get());
        return bots;
    }
};

}  // namespace testsupport
