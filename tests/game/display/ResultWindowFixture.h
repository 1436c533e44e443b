/*
 * Brings a battle to the point where its result window can open, and gives tests short ways to
 * open that window and read what it paid. EndedMatch has to run before Open, because Open passes
 * on the controller that EndedMatch stored and the window works from the score and counters filled
 * there. Much of this state is static and outlives a single test, so it is cleared both before and
 * after each one.
 */
#pragma once

#include "../match/MatchFixture.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/platform/AdvertisingService.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/GameWonRewardField.h"
#include "game/battle/display/GameWonWindow.h"
#include "game/battle/display/PauseWindow.h"
#include "game/battle/display/WeekLeagueWindow.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/FightMedals.h"
#include "game/battle/match/FightMedalsCounter.h"
#include "game/content/FightUiParts.h"
#include "game/content/ScoreboardTemplates.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/tables/MissionData.h"
#include "game/shared/LeaderboardWindow.h"

#include <string>
#include <vector>

namespace testsupport {

// A battle at its end: the player's tank on the scoreboard with a score, a running match controller, the battle
// windows' templates, and every window's shared state back at its start.
class ResultWindowTest : public MatchTest {
protected:
    using Param = PlayerInfo::Param;

    ResultWindowTest() {
        Korvalde::Content::RegisterBattleWindowTemplates(engine::Resources::Get());
        Korvalde::Content::RegisterScoreboardTemplates(engine::Resources::Get());
        MissionData::Init();
        ResetWindows();
    }
    ~ResultWindowTest() override { ResetWindows(); }

    // Static state only, so a test that plays several battles can also call it between them;
    // windows and nodes already built are left standing.
    static void ResetWindows() {
        GameWonWindow::LastShown.reset();
        FightUI::WeekLeagueWindow::showing = false;
        LeaderboardWindow::SetWeekLeague({});
        GameCenterManager::ResetForTests();
        DeathmatchStatistics::active = false;
        DeathmatchStatistics::showType = DeathmatchStatistics::ShowTypeEnum::None;
        DeathmatchStatistics::adShowTime = 0.0f;
        DeathmatchStatistics::stats.clear();
        DeathmatchStatistics::statsKeys.clear();
        FightMedalsCounter::Clear();
        StaticData::CurrentMission = 0;
    }

    // The match that just ended: the player scored `score` and picked up `money` silver and `crystals` crystals.
    GameController* EndedMatch(float score, float money = 0.0f, float crystals = 0.0f) {
        controller = Controller();
        player = Player();
        // The player must be on the scoreboard before a score can be added for it.
        DeathmatchStatistics::Init({player}, controller);
        DeathmatchStatistics::AddValue(player, DeathmatchStatistics::StatParamType::Score, score);
        // The pick-ups go into the battle's counters and not into the player's purse, so a test
        // can tell them from what the window pays.
        GameController::GameStatsCounter->Add(Stat::MoneyGain, money);
        GameController::GameStatsCounter->Add(Stat::PremiunMoneyGain, crystals);
        GameController::isGame = false;
        // Must differ from the name LeftForHangar looks for, otherwise that check would hold
        // before anyone left.
        StaticData::CurrentScene = "Battle";
        return controller;
    }

    // Opens the result and lets its show animation end.
    GameWonWindow& Open(bool won) {
        GameWonWindow::ShowStatic(won, controller);
        // Real time, because the open window holds the time scale at 0 and a run on game time
        // would not move its animation. The returned reference lasts only as long as the window
        // does.
        Rt().RunForReal(1.0f);
        return *GameWonWindow::instance.Get();
    }

    // The answer is shaped like a table, column names first and then the rows: here one column,
    // "id", and one row holding the given value.
    static void SignIn(const std::string& id) {
        GameCenterManager::OnKorvaldeAuthenticate(std::vector<std::string>{"id"},
                                                  std::vector<std::vector<std::string>>{{id}});
    }
    // The name is set to the ID, so a test can look for the same string in the data and on the
    // screen.
    static LeaderboardWindow::WeekLeagueRow LeagueRow(const std::string& id, int32_t place, int32_t deltaExp) {
        LeaderboardWindow::WeekLeagueRow row;
        row.ID = id;
        row.PlayerParams.Name = id;
        row.Place = place;
        row.DeltaExp = deltaExp;
        return row;
    }

    static engine::AdvertisingService& Ads() { return engine::AdvertisingService::Get(); }
    static float Amount(Param param) { return PlayerInfo::Get(param); }
    // The hangar was asked for since the battle ended.
    static bool LeftForHangar() { return StaticData::CurrentScene == "Hungar"; }
    static bool Shown(const engine::Ref<GameWonRewardField>& field) { return field->GetNode()->ActiveSelf(); }

    // Both stay null until EndedMatch has run.
    GameController* controller = nullptr;
    MapActiveObject* player = nullptr;
};

}  // namespace testsupport
