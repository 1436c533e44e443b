/*
 * Gives a test a ground box and a ready tank, and keeps battle state in static members from
 * leaking between tests. Construction clears that state and then registers the templates, so a
 * test body can call Ground and then Spawn straight away; destruction clears it again. Ground also
 * enters its box in the WorldController list that the reset empties. Spawn hands back the live
 * controller, and Body and ForwardSpeed read its motion.
 */
#pragma once

#include "GameDataFixture.h"

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/TankRecover.h"
#include "game/battle/display/WarningMessage.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/looks/CamouflageList.h"
#include "game/battle/world/looks/DecalsList.h"
#include "game/battle/world/tank/TankController.h"
#include "game/content/FightUiParts.h"
#include "game/content/TankTemplates.h"
#include "game/core/sound/SoundList.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/tables/TankParamsList.h"

#include <string>
#include <vector>

namespace testsupport {

// A battle ground with the catalogue's tank templates, and the battle world's shared state back at its start.
class TankTest : public GameDataTest {
protected:
    TankTest() {
        ResetBattle();
        Korvalde::Content::RegisterTankTemplates(engine::Resources::Get());
        Korvalde::Content::RegisterBattleMessageTemplates(engine::Resources::Get());
    }
    ~TankTest() override { ResetBattle(); }

    // These members are static and outlive the fixture object, so without the reset a box or
    // target from one test would still be listed in the next.
    static void ResetBattle() {
        WorldController::Ground.clear();
        WorldController::PlayerTargets.clear();
        WorldController::EnemyTargets.clear();
        WorldController::WorldLight = nullptr;
        WorldController::FightUi = nullptr;
        TankRecover::NeedHelp = false;
        FightUI::WarningMessage::HideStatic();
        GameController::GameStatsCounter.reset();
        CamouflageList::ResetForTests();
        DecalsList::ResetForTests();
        SoundList::ResetForTests();
        Korvalde::SoundManager::ResetForTests();
    }

    // A static box whose top face is at `top`, counted as the battle's ground.
    engine::BoxCollider* Ground(const engine::Vector3& size = {400.0f, 2.0f, 400.0f}, float top = 0.0f,
                                const engine::Vector3& angles = engine::Vec3::Zero) {
        engine::Node* node = engine::Node::Create("Ground");
        // The box is placed by its centre: height 2 and `top` 0 put it at y = -1. The node turns
        // about that centre, so `top` is exact only for zero angles; pitched by 30 degrees, the
        // surface above the origin lies at -1 + 1 / cos 30 = 0.155.
        node->SetPosition({0.0f, top - size.y * 0.5f, 0.0f});
        node->SetEulerAngles(angles);
        auto* box = node->AddComponent<engine::BoxCollider>(size);
        WorldController::Ground.emplace_back(box);
        return box;
    }

    // A catalogue tank with the technology levels prepared for a match at the pose, driven by `input`.
    TankController* Spawn(int32_t tankID, const engine::Vector3& position, TankPhysics::GetMoveDirection input = {},
                          DestroybleObject::ObjectType type = DestroybleObject::ObjectType::CurrentPlayer,
                          bool bot = false, const engine::Quaternion& rotation = engine::Quat::Identity(),
                          const std::vector<int32_t>& technologies = {}) {
        const std::string path = TankParamsList::GetTank(tankID).Prefab;
        engine::Node* node = engine::Resources::Get().Instantiate(path);
        // ASSERT_NE can't be used here, since it returns without a value and this function returns
        // a pointer.
        EXPECT_NE(node, nullptr) << path;
        auto* tank = node->GetComponent<TankController>();
        tank->Type = type;
        PlayerParams params;
        params.TankID = tankID;
        // An empty function means nobody steers, so Init gets a callable that holds the stick at
        // zero.
        if (!input) input = [] { return engine::Vector2(0.0f); };
        tank->Init(params, technologies, std::move(input), bot, 1.0f, 1.0f);
        // As the match does: prepared first, then put at its spawn point.
        node->SetPositionAndRotation(position, rotation);
        return tank;
    }

    static engine::RigidBody& Body(TankController* tank) { return *tank->GetNode()->GetComponent<engine::RigidBody>(); }
    // Sideways motion drops out and reversing counts as negative: facing (0, 0, 1) with velocity
    // (3, 0, -2) gives -2.
    static float ForwardSpeed(TankController* tank) {
        return glm::dot(Body(tank).Velocity(), tank->GetNode()->Forward());
    }
};

}  // namespace testsupport
