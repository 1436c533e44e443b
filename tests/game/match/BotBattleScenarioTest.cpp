// A three-minute deathmatch on a real arena with five bots whose brains run: they drive, fire, hit and kill, while
// the player's tank drives a scripted course.
#include "BattleScenarioFixture.h"

#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/TankController.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Stat = DeathmatchStatistics::StatParamType;
using Show = DeathmatchStatistics::ShowTypeEnum;

class BotBattleScenarioTest : public testsupport::BattleScenarioTest {};

TEST_F(BotBattleScenarioTest, BotsDriveFireHitAndKillThroughAWholeDeathmatch) {
    ASSERT_TRUE(StartBattle(0));
    ASSERT_EQ(WorldController::TankDuelistList.size(), 5u);
    auto* player = static_cast<TankController*>(WorldController::PlayerMachine.Get());
    ASSERT_TRUE(player);
    std::vector<MapActiveObject*> bots;
    for (const auto& bot : WorldController::TankDuelistMapActiveList)
        bots.push_back(bot.Get());

    // The player drives a wide circle whenever its tank is in play; a fallen player takes the free restore.
    const auto course = [] { return engine::Vector2(0.35f, 1.0f); };
    const auto drive = [&] { player->Init(StaticData::PlayerParams, {0, 0, 0, 0, 0}, course, false, 1.0f, 1.0f); };
    drive();
    std::map<MapActiveObject*, float> travelled;
    std::map<MapActiveObject*, engine::Vector3> last;
    for (MapActiveObject* bot : bots)
        last[bot] = bot->position();
    bool playerWasActive = true;
    while (GameController::isGame && engine::Time::RealtimeSinceStartup() < 260.0f) {
        Frame();
        for (MapActiveObject* bot : bots) {
            const engine::Vector3 now = bot->position();
            // A respawn jumps; only the way driven counts.
            if (bot->isActive() && glm::length(now - last[bot]) < 5.0f) travelled[bot] += glm::length(now - last[bot]);
            last[bot] = now;
        }
        if (player->isActive() && !playerWasActive) drive();
        playerWasActive = player->isActive();
        if (DeathmatchStatistics::showType == Show::Restore && DeathmatchStatistics::instance)
            DeathmatchStatistics::instance->Restore();
    }
    EXPECT_FALSE(GameController::isGame) << "the match ran to its end";

    // On an open arena the bots mostly snipe from where they stand: some drive far, some hardly at all.
    float botKills = 0.0f, botDamage = 0.0f, allTravelled = 0.0f;
    for (MapActiveObject* bot : bots) {
        allTravelled += travelled[bot];
        botKills += DeathmatchStatistics::GetValue(bot, Stat::Kill);
        botDamage += DeathmatchStatistics::GetValue(bot, Stat::Damage);
    }
    EXPECT_GE(allTravelled, 200.0f) << "the bots drove";
    EXPECT_GT(botDamage, 100.0f) << "they hit";
    EXPECT_GE(botKills, 1.0f) << "and killed";
}

}  // namespace
