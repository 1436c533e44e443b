#pragma once

#include "../battle/TankFixture.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/battle/display/MissionMessage.h"
#include "game/battle/match/FirstBattleTracker.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/Building.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/store/SavePrefs.h"
#include "game/tutorials/PolygonTutorial.h"

#include <string>
#include <vector>

namespace testsupport {

// A battle scene's match controller without a map: the participants are plain map objects that stand for the
// player's tank and the bots, and the match's shared state is back at its start around every test.
class MatchTest : public TankTest {
protected:
    using Faction = DestroybleObject::Faction;
    using Kind = DestroybleObject::ObjectType;
    using Stat = GameStatsCounter::StatType;
    using LifeStat = PlayerStatsCounter::StatType;

    MatchTest() {
        ResetMatch();
        PlayerInfo::Init();
        PlayerStatsCounter::Init();
    }
    ~MatchTest() override { ResetMatch(); }

    static void ResetMatch() {
        Timer::StopAll();
        FirstBattleTracker::StopTracker();
        FightUI::MissionMessage::Clear();
        GameController::isGame = false;
        GameController::instance = nullptr;
        WorldController::PlayerMachine = nullptr;
        WorldController::TankDuelistMapActiveList.clear();
        PolygonTutorial::isActive = false;
        engine::Time::SetTimeScale(1.0f);
    }

    static void SetTutorialStep(int32_t step) { Korvalde::SavePrefs::SetInt("HungarTutorial", step, false); }

    // A controller whose match runs. `withStart` lets its start routine run as in a scene; without it the
    // controller is only initialised and its match started.
    GameController* Controller(bool withStart = false, ::WorldController* world = nullptr) {
        engine::Node* node = engine::Node::Create("GameController");
        node->SetActive(false);
        auto* controller = node->AddComponent<GameController>();
        controller->SetEnabled(withStart);
        node->SetActive(true);
        controller->Init(world);
        if (!withStart) controller->StartLevel();
        return controller;
    }

    // A map object standing for a participant or a piece of the map.
    static MapActiveObject* Object(const std::string& name, Kind kind, Faction faction,
                                   std::vector<Price> reward = {}) {
        engine::Node* node = engine::Node::Create(name);
        node->SetActive(false);
        auto* object = node->AddComponent<Building>();
        object->MaxHealth = 100.0f;
        node->SetActive(true);
        object->Init();
        object->Type = kind;
        object->MyFaction = faction;
        object->Reward = std::move(reward);
        return object;
    }
    static MapActiveObject* Player() {
        MapActiveObject* player = Object("Player", Kind::CurrentPlayer, Faction::Friend);
        WorldController::PlayerMachine = player;
        return player;
    }
    static MapActiveObject* Bot(const std::string& name, std::vector<Price> reward = {}) {
        MapActiveObject* bot = Object(name, Kind::Player, Faction::Enemy, std::move(reward));
        WorldController::TankDuelistMapActiveList.emplace_back(bot);
        return bot;
    }

    static float Match(Stat type) { return GameController::GameStatsCounter->GetStats(type); }
};

}  // namespace testsupport
