// A three-minute deathmatch on a real arena with five bots whose brains run: they drive, fire, hit and kill, while
// the player's tank drives a scripted course; the same seed plays the same battle again.
#include "BattleScenarioFixture.h"

#include "engine/core/Random.h"
#include "game/battle/match/GameController.h"
#include "game/battle/match/TankDuelist.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/tank/TankController.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Stat = DeathmatchStatistics::StatParamType;
using Show = DeathmatchStatistics::ShowTypeEnum;

struct BotRecord {
    float travelled = 0.0f;
    float damage = 0.0f;
    float kills = 0.0f;
};

struct BattleRecord {
    bool started = false;
    bool ended = false;
    std::vector<BotRecord> bots;
    std::string board;
};

// One battle from a fresh game state; a fixture of its own so that a test can play two in a row.
class Deathmatch : public testsupport::BattleScenarioTest {
public:
    void TestBody() override {}

    BattleRecord Play(uint32_t seed) {
        BattleRecord record;
        engine::Random::InitState(seed);
        record.started = StartBattle(0) && WorldController::TankDuelistList.size() == 5u;
        auto* player = static_cast<TankController*>(WorldController::PlayerMachine.Get());
        if (!record.started || !player) return record;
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
                if (bot->isActive() && glm::length(now - last[bot]) < 5.0f)
                    travelled[bot] += glm::length(now - last[bot]);
                last[bot] = now;
            }
            if (player->isActive() && !playerWasActive) drive();
            playerWasActive = player->isActive();
            if (DeathmatchStatistics::showType == Show::Restore && DeathmatchStatistics::instance)
                DeathmatchStatistics::instance->Restore();
        }
        record.ended = !GameController::isGame;

        std::ostringstream board;
        for (MapActiveObject* bot : bots) {
            record.bots.push_back({travelled[bot], DeathmatchStatistics::GetValue(bot, Stat::Damage),
                                   DeathmatchStatistics::GetValue(bot, Stat::Kill)});
            board << bot->Name;
            for (Stat stat : {Stat::Score, Stat::Damage, Stat::Kill, Stat::Death})
                board << ' ' << DeathmatchStatistics::GetValue(bot, stat);
            board << '\n';
        }
        for (Stat stat : {Stat::Score, Stat::Damage, Stat::Kill, Stat::Death})
            board << ' ' << DeathmatchStatistics::GetValue(player, stat);
        record.board = board.str();
        return record;
    }
};

TEST(BotBattleScenarioTest, BotsDriveFireHitAndKillThroughAWholeDeathmatchAndTheSeedReplaysIt) {
    BattleRecord first;
    {
        Deathmatch battle;
        first = battle.Play(5489u);
    }
    ASSERT_TRUE(first.started);
    EXPECT_TRUE(first.ended) << "the match ran to its end";

    // The arena's walls break the long sight lines, so every bot loses sight of its targets and drives on to
    // move points instead of sniping from where it stands; meeting in the same wedge of the arena is chance, so
    // most of them, not all, find someone to hit.
    float botKills = 0.0f;
    size_t hitters = 0;
    for (size_t i = 0; i < first.bots.size(); ++i) {
        const BotRecord& bot = first.bots[i];
        EXPECT_GE(bot.travelled, 100.0f) << "bot " << i << " drove";
        hitters += bot.damage > 0.0f ? 1u : 0u;
        botKills += bot.kills;
    }
    EXPECT_GT(2 * hitters, first.bots.size()) << "most bots fired and hit";
    EXPECT_GE(botKills, 1.0f) << "and they killed";

    BattleRecord second;
    {
        Deathmatch battle;
        second = battle.Play(5489u);
    }
    EXPECT_EQ(second.board, first.board) << "the same seed plays the same battle";
}

}  // namespace
