/*
 * Builds a match for scoreboard tests and puts the scoreboard's statics back at their start both
 * before and after a test. A test calls Battle to create the participants, then Init to hand them
 * to DeathmatchStatistics, and from there works through the short score helpers. The order
 * matters, because Init takes whatever player and bots hold at that moment. A test that plays
 * several matches in a loop has to empty bots and destroy the window itself, since ResetScoreboard
 * does neither.
 */
#pragma once

#include "GameDataFixture.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "game/battle/display/FightMessages.h"
#include "game/battle/display/GameWonWindow.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/match/FightMedalsCounter.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/content/ScoreboardTemplates.h"
#include "game/core/common/Timer.h"
#include "game/core/player/StaticData.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/MissionData.h"
#include "game/tutorials/PolygonTutorial.h"

#include <string>
#include <vector>

namespace testsupport {

// A participant of a match: a bare damageable object with a faction.
class Participant final : public MapActiveObject {
public:
    Participant() = default;
};

// A battle scene's scoreboard with its window template, a player's tank and bots on the mission of choice, and the
// scoreboard's shared state back at its start.
class ScoreboardTest : public GameDataTest {
protected:
    // Mission 0 is a deathmatch, mission 2 a team battle.
    static constexpr int32_t kDeathmatch = 0;
    static constexpr int32_t kTeamBattle = 2;

    // The reset comes first so that values left in the statics cannot reach the new match. The
    // fixed seed makes random draws repeat from run to run; a test that wants other draws seeds
    // again.
    ScoreboardTest() {
        ResetScoreboard();
        Korvalde::Content::RegisterScoreboardTemplates(engine::Resources::Get());
        MissionData::Init();
        engine::Random::InitState(7);
    }
    ~ScoreboardTest() override { ResetScoreboard(); }

    // Touches static state only: player, bots, their nodes and the saved tutorial step stay as
    // they are. The time scale goes back to 1 because a waiting or result window stops game time,
    // and the next match would otherwise start frozen.
    static void ResetScoreboard() {
        Timer::StopAll();
        DeathmatchStatistics::active = false;
        DeathmatchStatistics::showType = DeathmatchStatistics::ShowTypeEnum::None;
        DeathmatchStatistics::adShowTime = 0.0f;
        DeathmatchStatistics::playerPlace = -1;
        DeathmatchStatistics::stats.clear();
        DeathmatchStatistics::statsKeys.clear();
        FightMedalsCounter::Clear();
        FightMedals::NeedUpdate = false;
        GameWonWindow::LastShown.reset();
        FightUI::FightMessages::Clear();
        WorldController::PlayerMachine = nullptr;
        WorldController::PlayerTargets.clear();
        WorldController::FightUi = nullptr;
        PolygonTutorial::isActive = false;
        StaticData::CurrentMission = 0;
        engine::Time::SetTimeScale(1.0f);
    }

    // The player's tank (a friend) and `bots` enemies, the player first, as the display hands them over.
    void Battle(int32_t mission, int32_t bots, int32_t friends = 0) {
        StaticData::CurrentMission = mission;
        player = Make("Player", DestroybleObject::Faction::Friend, DestroybleObject::ObjectType::CurrentPlayer);
        WorldController::PlayerMachine = player;
        for (int32_t i = 0; i < bots; ++i) {
            // The first bots take the player's side: with 3 bots and 1 friend, Bot0 is a friend,
            // while Bot1 and Bot2 are enemies and become player targets.
            const bool isFriend = i < friends;
            Participant* bot = Make("Bot" + std::to_string(i),
                                    isFriend ? DestroybleObject::Faction::Friend : DestroybleObject::Faction::Enemy,
                                    DestroybleObject::ObjectType::Vechicle);
            // Appends without clearing, so a second Battle in the same test would still carry the
            // earlier bots unless the list is emptied first.
            this->bots.push_back(bot);
            if (!isFriend) WorldController::PlayerTargets.emplace_back(bot);
        }
    }
    void Init() { DeathmatchStatistics::Init(Participants(), nullptr); }

    std::vector<MapActiveObject*> Participants() const {
        std::vector<MapActiveObject*> all{player};
        all.insert(all.end(), bots.begin(), bots.end());
        return all;
    }

    static Participant* Make(const std::string& name, DestroybleObject::Faction faction,
                             DestroybleObject::ObjectType type) {
        engine::Node* node = engine::Node::Create(name);
        auto* participant = node->AddComponent<Participant>();
        participant->Name = name;
        participant->MyFaction = faction;
        participant->Type = type;
        return participant;
    }

    static float Score(MapActiveObject* target) {
        return DeathmatchStatistics::GetValue(target, DeathmatchStatistics::StatParamType::Score);
    }
    static void AddScore(MapActiveObject* target, float value) {
        DeathmatchStatistics::AddValue(target, DeathmatchStatistics::StatParamType::Score, value);
    }
    // Needs a living window: the instance is null before the window is first created and again
    // once it has been destroyed.
    static DeathmatchStatistics& Window() { return *DeathmatchStatistics::instance.Get(); }
    static void SetTutorialStep(int32_t step) { Korvalde::SavePrefs::SetInt("HungarTutorial", step, false); }

    Participant* player = nullptr;
    std::vector<Participant*> bots;
};

}  // namespace testsupport
