#pragma once

#include "engine/core/Node.h"
#include "game/battle/match/GameController.h"
#include "game/battle/world/mapobjects/DestroybleObject.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace testsupport {

// A real match controller with its match running, so that map objects' death reports reach it. Which objects
// reported shows in the match's kind counters: every object watched this way is a tree, a building or a vehicle.
class MatchReports {
public:
    MatchReports() {
        engine::Node* node = engine::Node::Create("GameController");
        node->SetActive(false);
        auto* controller = node->AddComponent<GameController>();
        // Its start routine would freeze time for a waiting window that these battles do not have.
        controller->SetEnabled(false);
        node->SetActive(true);
        controller->Init(nullptr);
        controller->StartLevel();
    }

    static size_t Reports(const DestroybleObject* object) {
        using Kind = DestroybleObject::ObjectType;
        switch (object->Type) {
            case Kind::Tree:
                return Counted(GameStatsCounter::StatType::TreeDestroyed);
            case Kind::Building:
                return Counted(GameStatsCounter::StatType::BuildingsDestroyed);
            case Kind::Vechicle:
                return Counted(GameStatsCounter::StatType::VechiclesDestroyed);
            default:
                ADD_FAILURE() << "only trees, buildings and vehicles are counted by kind";
                return 0;
        }
    }
    // Every report of a tree, a building or a vehicle.
    static size_t AllReports() {
        return Counted(GameStatsCounter::StatType::TreeDestroyed) +
               Counted(GameStatsCounter::StatType::BuildingsDestroyed) +
               Counted(GameStatsCounter::StatType::VechiclesDestroyed);
    }

private:
    static size_t Counted(GameStatsCounter::StatType type) {
        return GameController::GameStatsCounter ? static_cast<size_t>(GameController::GameStatsCounter->GetStats(type))
                                                : 0u;
    }
};

}  // namespace testsupport
