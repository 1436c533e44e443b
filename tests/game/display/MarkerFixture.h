#pragma once

#include "tests/game/match/SetupFixture.h"

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/battle/display/AutotargetSupport.h"
#include "game/battle/display/FightUI.h"
#include "game/battle/display/HitWarning.h"
#include "game/battle/display/TargetDamage.h"
#include "game/battle/match/FightMedalsCounter.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/weapons/AutoTargetController.h"
#include "game/content/FightUiParts.h"

#include <string>
#include <vector>

namespace testsupport {

// A tank as the markers see it: a named box with health, a faction and maybe a pilot profile.
class MarkedTank : public MapActiveObject {
public:
    void Hit(float damage, const engine::Vector3& point, const engine::Vector3& direction, DestroybleObject* sender,
             Weapon::WeaponType weaponType, bool sniperShot) override {
        MapActiveObject::Hit(damage, point, direction, sender, weaponType, sniperShot);
    }
};

// The battle display made from its template, wired as a level start wires it, with the player's tank at the
// origin looking along +Z; tanks and walls are placed by the test.
class MarkerTest : public SetupTest {
protected:
    MarkerTest() {
        Korvalde::Content::RegisterBattleMarkerTemplates(engine::Resources::Get());
        FightUI::HitWarning::instance = nullptr;
        FightMedalsCounter::Clear();
        engine::Resources::Get().Instantiate("Prefab/Game/FightUI");
        hub = FightUI::FightUI::instance.Get();
        WorldController::FightUi = hub;
        aim = engine::Node::Create("Aim");
        aim->SetPosition({0.0f, 1.0f, 0.0f});
        player = Tank({0.0f, 1.0f, 0.0f}, DestroybleObject::Faction::Friend, "Player", false);
        WorldController::PlayerMachine = player;
    }
    ~MarkerTest() override {
        FightMedalsCounter::Clear();
        FightUI::HitWarning::instance = nullptr;
        WorldController::TankDuelistMapActiveList.clear();
    }

    // A tank listed among the battle's duelists; `solid` gives it a box the sight line can meet.
    MarkedTank* Tank(const engine::Vector3& position, DestroybleObject::Faction faction,
                     const std::string& name = "Bot", bool solid = true) {
        engine::Node* node = engine::Node::Create(name);
        node->SetPosition(position);
        if (solid) node->AddComponent<engine::BoxCollider>(engine::Vector3(3.0f, 2.0f, 4.0f));
        auto* tank = node->AddComponent<MarkedTank>();
        tank->MyFaction = faction;
        tank->Name = name;
        tank->MaxHealth = 100.0f;
        tank->Init();
        if (solid) WorldController::TankDuelistMapActiveList.emplace_back(tank);
        engine::Physics::SyncTransforms();
        return tank;
    }

    // A tank in front of the player: `distance` away, `degrees` to the right of the aim.
    MarkedTank* Ahead(float distance, float degrees, DestroybleObject::Faction faction,
                      const std::string& name = "Bot") {
        const float r = glm::radians(degrees);
        return Tank({distance * std::sin(r), 1.0f, distance * std::cos(r)}, faction, name);
    }

    // A static wall across the aim, its near face `distance` ahead.
    engine::Node* Wall(float distance, float depth = 2.0f) {
        engine::Node* node = engine::Node::Create("Wall");
        node->SetPosition({0.0f, 1.0f, distance + depth * 0.5f});
        node->AddComponent<engine::BoxCollider>(engine::Vector3(200.0f, 40.0f, depth));
        engine::Physics::SyncTransforms();
        return node;
    }

    // The markers wired to the display's aim assistant, which aims along `aim` over 300 m.
    void WireMarkers() {
        support = hub->AutotargetSupport.Get();
        ASSERT_NE(support, nullptr);
        service = hub->AutoTargetController.Get();
        service->SetTargettingTransform(aim, 300.0f);
        support->Init(service, nullptr);
    }

    FightUI::FightUI* hub = nullptr;
    FightUI::AutotargetSupport* support = nullptr;
    AutoTargetController* service = nullptr;
    engine::Node* aim = nullptr;
    MarkedTank* player = nullptr;
};

}  // namespace testsupport
