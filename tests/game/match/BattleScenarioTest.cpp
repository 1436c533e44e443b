// A whole deathmatch on a real arena, on the virtual clock and the real physics: from the scene load through the
// waiting window, three minutes of play with kills and respawns, the match end and the result hand-off, to the
// hangar.
#include "BattleScenarioFixture.h"

#include "engine/anim/Tweens.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/battle/display/GameWonWindow.h"
#include "game/battle/display/TopPanel.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/persistent/StaticController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/content/GameContent.h"
#include "game/core/common/Timer.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/player/StaticData.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/MissionData.h"
#include "game/hangar/HungarCamera.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Stat = DeathmatchStatistics::StatParamType;
using Show = DeathmatchStatistics::ShowTypeEnum;

class BattleScenarioTest : public testsupport::BattleScenarioTest {
protected:
    BattleScenarioTest() { GameWonWindow::LastShown.reset(); }

    // Kills and deaths over every participant.
    static std::pair<float, float> Totals(const std::vector<MapActiveObject*>& participants) {
        float kills = 0.0f, deaths = 0.0f;
        for (MapActiveObject* p : participants) {
            kills += DeathmatchStatistics::GetValue(p, Stat::Kill);
            deaths += DeathmatchStatistics::GetValue(p, Stat::Death);
        }
        return {kills, deaths};
    }
};

TEST_F(BattleScenarioTest, ADeathmatchRunsFromTheLoadThroughTheWaitingWindowToTheResult) {
    StaticData::CurrentMission = 0;
    // Past the starter battles, which last two minutes.
    PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::DeathMatchWon, 5.0f);
    const Mission& mission = MissionData::Missions().at(0);
    ASSERT_EQ(mission.Type, Mission::MissionType::Deathmatch);
    ASSERT_TRUE(engine::SceneManager::LoadScene(mission.LevelName));
    Frame();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the set-up freezes game time";
    ASSERT_EQ(WorldController::TankDuelistList.size(), 5u);
    ASSERT_TRUE(WorldController::PlayerMachine);

    // The waiting window opens after half a second of real time, fills its rows and counts down, with game time
    // standing still.
    const double frozenAt = engine::Time::GameTime();
    ASSERT_TRUE(RunUntil([] { return DeathmatchStatistics::showType == Show::Connect; }, 1.0f));
    EXPECT_GE(engine::Time::RealtimeSinceStartup(), 0.5);
    std::vector<std::string> countdown;
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto* window = DeathmatchStatistics::instance.Get();
            if (window && window->TimerText && window->TimerText->GetNode()->ActiveInHierarchy()) {
                const std::string text = window->TimerText->GetText();
                if (countdown.empty() || countdown.back() != text) countdown.push_back(text);
            }
            return engine::Time::TimeScale() == 1.0f;
        },
        15.0f));
    EXPECT_EQ(countdown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(engine::Time::GameTime(), frozenAt) << "no game time passed while waiting";
    EXPECT_TRUE(GameController::isGame);
    EXPECT_EQ(DeathmatchStatistics::showType, Show::None);
    EXPECT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchStart), 1.0f);

    // Every participant is on the board, the player first.
    std::vector<MapActiveObject*> participants{WorldController::PlayerMachine.Get()};
    for (const auto& bot : WorldController::TankDuelistMapActiveList)
        participants.push_back(bot.Get());
    ASSERT_EQ(DeathmatchStatistics::statsKeys.size(), participants.size());
    for (size_t i = 0; i < participants.size(); ++i)
        EXPECT_EQ(DeathmatchStatistics::statsKeys[i].Get(), participants[i]);

    // The bots hold still and silent, so that the scripted kills below are the match's only ones.
    for (const auto& bot : WorldController::TankDuelistList)
        bot->LockMind("Stay", true);

    // Three minutes of play: every 20 seconds of game time a bot dies, killed in turn by the player and by another
    // bot; every dead bot is back within 11 seconds of game time.
    std::map<MapActiveObject*, double> diedAt;
    int kills = 0;
    int selfInflicted = 0;
    double nextKill = engine::Time::GameTime() + 20.0;
    while (GameController::isGame && engine::Time::GameTime() < frozenAt + 200.0) {
        if (engine::Time::GameTime() >= nextKill) {
            MapActiveObject* victim = participants[1 + kills % 5];
            MapActiveObject* killer = kills % 2 == 0 ? participants[0] : participants[1 + (kills + 1) % 5];
            if (victim->isActive() && killer->isActive()) {
                victim->Hit(1.0e6f, victim->center(), engine::Vector3(0.0f, 0.0f, 1.0f), killer,
                            Weapon::WeaponType::Maingun, false);
                EXPECT_FALSE(victim->isActive());
                diedAt[victim] = engine::Time::GameTime();
                ++kills;
            }
            nextKill += 20.0;
        }
        const auto before = Totals(participants);
        Frame();
        const auto after = Totals(participants);
        const float newKills = after.first - before.first, newDeaths = after.second - before.second;
        EXPECT_LE(newKills, newDeaths) << "no kill without a death";
        selfInflicted += static_cast<int>(newDeaths - newKills);
        for (auto it = diedAt.begin(); it != diedAt.end();) {
            if (it->first->isActive()) {
                EXPECT_LE(engine::Time::GameTime() - it->second, 11.0 + 2 * kFrame) << it->first->Name;
                it = diedAt.erase(it);
            } else {
                EXPECT_LE(engine::Time::GameTime() - it->second, 11.0 + 2 * kFrame) << it->first->Name << " stays dead";
                ++it;
            }
        }
    }
    EXPECT_FALSE(GameController::isGame) << "the match timer ends the match";
    EXPECT_NEAR(engine::Time::GameTime() - frozenAt, 180.0, 0.5);
    EXPECT_GE(kills, 8);

    const auto [allKills, allDeaths] = Totals(participants);
    EXPECT_GE(allKills, static_cast<float>(kills)) << "the bots fight too";
    EXPECT_EQ(allKills + selfInflicted, allDeaths) << "every death is a kill unless the tank wrecked itself";
    EXPECT_LE(selfInflicted, 2);
    EXPECT_GE(DeathmatchStatistics::GetValue(participants[0], Stat::Kill), 4.0f);

    // The result: the time scale slides to 0 over 2 seconds of real time, then the board shows; its next button
    // hands over to the result window.
    ASSERT_TRUE(RunUntil([] { return DeathmatchStatistics::showType == Show::Result; }, 3.0f));
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 0.0f; }, 3.0f));
    ASSERT_TRUE(DeathmatchStatistics::instance);
    DeathmatchStatistics::instance->Hungar();
    ASSERT_TRUE(RunUntil([] { return GameWonWindow::LastShown.has_value(); }, 2.0f));
    EXPECT_EQ(*GameWonWindow::LastShown, DeathmatchStatistics::instance->won);
    // The result window waits for the player's choice: the plain reward.
    ASSERT_TRUE(GameWonWindow::instance);
    // On to the hangar: nothing of the battle keeps running (the hangar runs timers and tweens of its own).
    GameWonWindow::instance->NoBonus();
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::ActiveSceneName() == "Hungar"; }, 5.0f));
    Frame();
    EXPECT_FALSE(GameController::instance);
    EXPECT_FALSE(WorldController::FightUi);
    EXPECT_FALSE(DeathmatchStatistics::instance);
    EXPECT_EQ(TopPanel::TimeLeft(), 0.0f) << "the match clock stopped";
    ASSERT_TRUE(HungarCamera::Instance());
    EXPECT_TRUE(HungarCamera::Instance()->CurrentCameraPositionParams().has_value());
    EXPECT_EQ(PlayerStatsCounter::GetStat(PlayerStatsCounter::StatType::DeathMatchStart), 1.0f);
}

}  // namespace
