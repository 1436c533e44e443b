#pragma once

#include "MatchReports.h"
#include "TankFixture.h"

#include "engine/core/Node.h"
#include "game/battle/match/GameController.h"
#include "game/battle/world/pools/CollectableItemsController.h"
#include "game/tutorials/PolygonTutorial.h"

#include <functional>
#include <optional>
#include <string>

namespace testsupport {

// The battle ground with the map objects' shared state back at its start. Objects are made on an inactive node so
// that they wake, as from a map, with their fields already set.
class MapObjectTest : public TankTest {
protected:
    MapObjectTest() { ResetMapObjects(); }
    ~MapObjectTest() override { ResetMapObjects(); }

    static void ResetMapObjects() {
        GameController::isGame = false;
        PolygonTutorial::isActive = false;
        CollectableItemsController::ResetForTests();
    }

    template <class T>
    static T* Make(const std::string& name, engine::Node* parent = nullptr, const std::function<void(T&)>& setUp = {}) {
        engine::Node* node = engine::Node::Create(name, parent);
        node->SetActive(false);
        T* component = node->AddComponent<T>();
        if (setUp) setUp(*component);
        node->SetActive(true);
        return component;
    }

    // Starts a match, so that death reports count.
    void WatchDeathReports() { match.emplace(); }
    static size_t Reports(const DestroybleObject* object) { return MatchReports::Reports(object); }
    static size_t AllReports() { return MatchReports::AllReports(); }

    std::optional<MatchReports> match;
};

}  // namespace testsupport
