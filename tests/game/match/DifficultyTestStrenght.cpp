/*
 * Checks the random strength range of a bot and the text line that describes a tuning bot.
 * GetValue draws between a minimum and an upper end that rises with the difficulty, then adds a
 * fixed amount.
 */
#include "DifficultyFixture.h"

#include "engine/core/Node.h"
#include "game/battle/match/BotStrenght.h"
#include "game/battle/match/TestBotParams.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

namespace {

using testsupport::DifficultyTest;

// Any object of the map can carry a tuning bot's identity.
class TuningTank final : public MapActiveObject {};

TEST_F(DifficultyTest, AStrengthRangeWidensWithTheDifficulty) {
    BotStrenght range;
    range.Min = 10.0f;
    range.Max = 30.0f;
    range.DifficultyCoef = 0.5f;
    range.AdditionValue = 2.0f;
    // At difficulty 0 the upper end is 30 × 0.5 = 15, at 1 it is the full 30. With 2 added the
    // draws lie in 12 to 17 and 12 to 32.
    for (const auto& [difficulty, high] : std::vector<std::pair<float, float>>{{0.0f, 15.0f}, {1.0f, 30.0f}}) {
        // The value is random, so many draws are tested against the bounds.
        for (int i = 0; i < 200; ++i) {
            const float v = range.GetValue(difficulty);
            EXPECT_GE(v, 12.0f);
            EXPECT_LE(v, high + 2.0f) << difficulty;
        }
    }
}

TEST_F(DifficultyTest, ATuningBotDescribesItself) {
    engine::Node* node = engine::Node::Create("bot");
    auto* tank = node->AddComponent<TuningTank>();
    tank->PlayerParams = PlayerParams{};
    tank->PlayerParams->Name = "IronWolf";
    TestBotParams params;
    params.TankObject = tank;
    params.Strenght = 42;
    params.Diffculty = 0.25f;
    params.BotStrenghtParams.Min = 10.0f;
    params.BotStrenghtParams.Max = 30.5f;
    params.BotStrenghtParams.AdditionValue = -2.0f;
    EXPECT_EQ(params.ToString(), "name: IronWolf, diff: 0.25, str: 42, min: 10, max: 30.5, addit: -2");
    // Without a tank the name is left empty and the other values are still printed.
    params.TankObject = nullptr;
    EXPECT_EQ(params.ToString(), "name: , diff: 0.25, str: 42, min: 10, max: 30.5, addit: -2");
}

}  // namespace
