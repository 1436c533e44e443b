/*
 * Checks the numbers of the bot difficulty model: base difficulty, bot strengths, battle
 * coefficient, kill ratio and the health and damage curves. The model's state is static, so the
 * tests write its tables and its last lead directly and rely on the fixture's reset between them.
 * InitializeBotDifficulty opens a battle and returns the bots, and RefreshDifficulty then moves
 * the base as the lead changes. A base that has left the band of 0.2 to 0.8 is turned into a
 * change of the class's strength when the next battle is initialized; the first and last tests
 * trace that loop.
 */
#include "DifficultyFixture.h"

#include <algorithm>
#include <vector>

namespace {

using testsupport::DifficultyTest;
using Match = BotDifficulty::Match;
using Behavior = BotStrenght::BotBehaviorType;

// The base starts at 0, which is 0.2 under the band, so class 1 pays 6.5 × 0.2 = 1.3 of its
// default strength 40: it gets 38.7 and a base of 0.2. Class 0 has no strength left to pay with,
// so its base stays under the band at -0.1.
TEST_F(DifficultyTest, TheFirstBattleOfANewPlayerMovesStrengthAndBaseDifficultyByClass) {
    struct Case {
        int32_t tankID;
        const char* strenghtKey;
        float strenght;
        float base;
    };
    // Class 0 cannot drop below no strength and holds the bots under the band until the first win.
    for (const Case& c : {Case{0, "Strenght0", 0.0f, -0.1f}, Case{7, "Strenght1", 38.7f, 0.2f}}) {
        // A stored table outlives ResetForTests, so the preferences are emptied as well; otherwise
        // the second case could start from values the first one left.
        BotDifficulty::ResetForTests();
        Prefs().DeleteAll();
        PlayerTank(c.tankID);
        const auto bots = BotDifficulty::InitializeBotDifficulty(5);
        ASSERT_EQ(bots.size(), 5u);
        EXPECT_NEAR(Coef(c.strenghtKey), c.strenght, 1e-4f) << c.tankID;
        EXPECT_NEAR(BotDifficulty::GetBaseDifficulty(), c.base, 1e-6f) << c.tankID;
        for (const auto& bot : bots) {
            EXPECT_NEAR(bot->Difficulty, std::max(0.0f, c.base + (bot->Alpha ? 0.15f : 0.0f)), 1e-6f) << c.tankID;
            // No wins: battle coefficient 0.3; no kills: spread [-5, 2.5].
            const float s = c.strenght - 2.0f + (bot->Alpha ? 10.0f : 0.0f);
            // The strength varies inside a spread, so its range is checked and not one value. In
            // class 1 a normal bot has s = 36.7 and lies between 31.7 and 39.2, an alpha 10
            // higher. In class 0 a normal bot has s = -2, and the cut at zero leaves 0 to 0.5.
            EXPECT_GE(bot->Strenght, std::max(0.0f, s - 5.0f) - 1e-4f) << c.tankID;
            EXPECT_LE(bot->Strenght, std::max(0.0f, s + 2.5f) + 1e-4f) << c.tankID;
        }
        EXPECT_TRUE(BotDifficulty::difficultyUpdater.Get()) << "the refresh routine runs";
    }
}

TEST_F(DifficultyTest, RefreshMovesTheBaseOnlyWithAGrowingLeadOrAGrowingDeficit) {
    // Here last is the lead remembered from the refresh before, lead is the new one, negative when
    // behind, and change is the expected shift of a base of 0.5.
    struct Case {
        float chance;
        float last;
        float lead;
        float change;
    };
    const Case cases[] = {
        {0.5f, 0.0f, 50.0f, 0.04125f},    // the lead grew by 50
        {0.5f, 0.0f, -50.0f, -0.04125f},  // the deficit grew by 50
        {0.3f, 0.0f, 50.0f, 0.028f},      // a low coefficient rises slower
        {0.3f, 0.0f, -50.0f, -0.0545f},   // and drops faster
        {0.5f, 10.0f, 10.5f, 0.0f},       // a change of one point or less is noise
        {0.5f, 30.0f, 20.0f, 0.0f},       // still ahead, but less: no drop
        {0.5f, -30.0f, -20.0f, 0.0f},     // still behind, but less: no rise
    };
    PlayerTank(7);
    BotDifficulty::Init();
    for (const Case& c : cases) {
        // A player without wins reads the first entry of this table, so a table of one item fixes
        // the battle coefficient for the case.
        BotDifficulty::firstBattleChance = std::vector<float>{c.chance};
        // The base is put back for each case, or the shifts would add up from row to row.
        BotDifficulty::calcCoefs["Difficulty"] = 0.5f;
        BotDifficulty::lastScoreToSecond = c.last;
        BotDifficulty::RefreshDifficulty(c.lead);
        EXPECT_NEAR(BotDifficulty::GetBaseDifficulty(), 0.5f + c.change, 1e-6f) << c.lead << " after " << c.last;
        // The new lead is remembered even when it moved nothing. A lead that creeps by half a
        // point per refresh, as from 10 to 10.5, therefore never adds up to a change.
        EXPECT_EQ(BotDifficulty::lastScoreToSecond, c.lead);
    }
}

TEST_F(DifficultyTest, RefreshClampsEveryBotAndGivesAlphasTheirExtra) {
    PlayerTank(7);
    const auto bots = BotDifficulty::InitializeBotDifficulty(2);
    // The sum is clamped, not the base. For -0.5 an alpha gets -0.35 and so 0, where a base
    // clamped first would give it 0.15; for 0.95 it gets 1.10 and so 1, while a normal bot keeps
    // 0.95.
    for (float base : {-0.5f, 0.5f, 0.95f}) {
        BotDifficulty::calcCoefs["Difficulty"] = base;
        BotDifficulty::RefreshDifficulty(0.0f);
        for (const auto& bot : bots)
            EXPECT_NEAR(bot->Difficulty, std::clamp(base + (bot->Alpha ? 0.15f : 0.0f), 0.0f, 1.0f), 1e-6f);
    }
}

TEST_F(DifficultyTest, TheRefreshRoutineRunsEveryFiveSecondsWhileAMatchIsInPlay) {
    PlayerTank(7);
    const auto bots = BotDifficulty::InitializeBotDifficulty(1);
    // Seven is a marker: without a scoreboard a refresh writes a lead of 0, so a value still at 7
    // shows that no refresh ran.
    BotDifficulty::lastScoreToSecond = 7.0f;
    Frames(6 * 60);
    EXPECT_EQ(BotDifficulty::lastScoreToSecond, 7.0f) << "no match in play";
    GameController::isGame = true;
    // A single bot is no alpha, so the refresh must overwrite this value with the bare base of
    // class 1. The lead shrinks from 7 to 0 without becoming a deficit, so the base stays at 0.2.
    bots[0]->Difficulty = 0.9f;
    Frames(5 * 60 + 2);
    EXPECT_EQ(BotDifficulty::lastScoreToSecond, 0.0f) << "no scoreboard: no lead";
    EXPECT_NEAR(bots[0]->Difficulty, 0.2f, 1e-6f);

    // A new battle restarts the routine on the same object.
    engine::Node* updater = BotDifficulty::difficultyUpdater.Get();
    BotDifficulty::InitializeBotDifficulty(1);
    EXPECT_EQ(BotDifficulty::difficultyUpdater.Get(), updater);
}

// The ratio is taken per battle and then averaged, with no deaths counting as one: 3, 2, 0, 1 and
// 10 add up to 16, and 16 / 5 = 3.2. The clamp applies to the mean and not to a single battle: 40
// over five battles is 8 and becomes 5.
TEST_F(DifficultyTest, KillRatioIsTheMeanOverTheHistoryClampedToFive) {
    struct Case {
        std::vector<Match> history;
        float kd;
    };
    const Case cases[] = {
        {{{3, 0}, {2, 1}, {0, 2}, {4, 4}, {10, 1}}, 3.2f},
        {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}, 0.0f},
        {{{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}}, 0.5f},
        {{{40, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}, 5.0f},
        {{}, 0.0f},
    };
    for (const Case& c : cases) {
        BotDifficulty::matchesHistory = c.history;
        EXPECT_NEAR(BotDifficulty::GetKD(), c.kd, 1e-6f);
    }
}

// The third is rounded to the nearest whole number: 2 / 3 gives one alpha, 4 / 3 also one, 5 / 3
// two, and a lone bot none.
TEST_F(DifficultyTest, AThirdOfTheBotsAreAlphaAndAggressive) {
    PlayerTank(7);
    for (const auto& [count, alphas] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {4, 1}, {5, 2}, {7, 2}}) {
        const auto bots = BotDifficulty::InitializeBotDifficulty(count);
        ASSERT_EQ(static_cast<int>(bots.size()), count);
        const auto alpha = std::count_if(bots.begin(), bots.end(), [](const auto& b) { return b->Alpha; });
        EXPECT_EQ(alpha, alphas) << count << " bots";
        for (const auto& bot : bots)
            EXPECT_EQ(bot->BehaviorType, bot->Alpha ? Behavior::Agressive : Behavior::Normal) << "no kills yet";
    }
}

TEST_F(DifficultyTest, AStrongPlayerAlsoMeetsAggressiveBotsThatAreNoAlphas) {
    PlayerTank(7);
    BotDifficulty::Init();
    // Start-up loads or pads the history, so it is replaced after Init. Five battles of 5 kills to
    // 1 death give a ratio of 5, the highest possible.
    BotDifficulty::matchesHistory.assign(5, Match(5, 1));
    const auto bots = BotDifficulty::InitializeBotDifficulty(7);
    // Two alphas and trunc(2 × 5 / 2.5) = 4 more.
    EXPECT_EQ(
        std::count_if(bots.begin(), bots.end(), [](const auto& b) { return b->BehaviorType == Behavior::Agressive; }),
        6);
}

TEST_F(DifficultyTest, BattleCoefficientFollowsTheWinsThenCyclesFromTheFirstLaterBattle) {
    EXPECT_EQ(BotDifficulty::GetBattleCoef(), 0.5f) << "before start-up there are no tables";
    BotDifficulty::Init();
    struct Case {
        float won;
        float started;
        float coef;
    };
    // The order of the rows matters, because the mark set at battle 10 is stored and later rows
    // count from it. Battles 11 and 13 are one and three steps on, battle 14 is back at the first
    // value 0.35, and battle 9, before the mark, gets the first value too.
    const Case cases[] = {
        {0, 0, 0.3f},
        {1, 2, 0.4f},
        {2, 4, 0.5f},
        // The first look at the later table marks battle 10 as its start.
        {3, 10, 0.35f},
        {3, 11, 0.5f},
        {4, 13, 0.65f},
        {5, 14, 0.35f},
        {5, 9, 0.35f},
    };
    for (const Case& c : cases) {
        SetStat(Stat::DeathMatchWon, c.won);
        SetStat(Stat::DeathMatchStart, c.started);
        EXPECT_NEAR(BotDifficulty::GetBattleCoef(), c.coef, 1e-6f) << c.won << " wins, " << c.started << " battles";
    }
    // Later looks did not move the mark, not even the one at battle 9.
    EXPECT_EQ(Prefs().GetInt(BotDifficulty::FirstBattleEndKey), 10);

    // Once the strength rose the first table is over, whatever the wins.
    Prefs().SetInt(BotDifficulty::StrenghtIncrementedKey, 1);
    // By the wins alone this would be 0.3 from the first table. Battle 12 is two steps after the
    // mark at 10 and gives 0.5 from the later one.
    SetStat(Stat::DeathMatchWon, 0);
    SetStat(Stat::DeathMatchStart, 12);
    EXPECT_NEAR(BotDifficulty::GetBattleCoef(), 0.5f, 1e-6f);
    // An empty table falls back to the same neutral 0.5 as a missing one.
    BotDifficulty::nextBattleChance = std::vector<float>{};
    EXPECT_EQ(BotDifficulty::GetBattleCoef(), 0.5f);
}

// Being a starter battle does not depend on which table is read: at four wins the coefficient
// already comes from the later table, yet the battle still counts as a starter one.
TEST_F(DifficultyTest, StarterBattlesLastUntilTheFifthWin) {
    EXPECT_FALSE(BotDifficulty::IsStarterBattle()) << "no table before start-up";
    BotDifficulty::Init();
    for (const auto& [won, starter] : std::vector<std::pair<float, bool>>{{0, true}, {4, true}, {5, false}}) {
        SetStat(Stat::DeathMatchWon, won);
        EXPECT_EQ(BotDifficulty::IsStarterBattle(), starter) << won << " wins";
    }
}

TEST_F(DifficultyTest, CurvesWithTheDefaults) {
    struct Case {
        float d;
        float factor;
        float reaction;
    };
    // Health and damage fit 0.7 + 0.6 × d up to a cap of 1.1: 0.5 gives 1.0, and 1.0 would give
    // 1.3 but is capped. The third curve is not a straight line, since its middle lies at 0.694.
    // No Init is needed for the defaults to apply.
    for (const Case& c : {Case{0.0f, 0.7f, 0.0f}, Case{0.5f, 1.0f, 0.694445f}, Case{1.0f, 1.1f, 1.0f}}) {
        EXPECT_NEAR(BotDifficulty::GetHealth(c.d), c.factor, 1e-5f) << c.d;
        EXPECT_NEAR(BotDifficulty::GetDamage(c.d), c.factor, 1e-5f) << c.d;
        EXPECT_NEAR(BotDifficulty::GetDuelistDufficultyValue(c.d), c.reaction, 1e-5f) << c.d;
    }
    EXPECT_NEAR(BotDifficulty::GetHealth(0.6f), 1.06f, 1e-5f) << "below the cap";
}

TEST_F(DifficultyTest, AWonBattleRaisesTheStrengthAndALostOneLowersIt) {
    PlayerTank(7);
    SetStat(Stat::DeathMatchWon, 1);
    BotDifficulty::InitializeBotDifficulty(3);
    ASSERT_NEAR(BotDifficulty::GetBaseDifficulty(), 0.2f, 1e-6f);
    // Read after the first battle was set up, so the drop for starting under the band is already
    // in it.
    const float start = Coef("Strenght1");

    // Won: the lead grows by 60 points every refresh.
    for (int i = 1; i <= 20; ++i)
        BotDifficulty::RefreshDifficulty(60.0f * static_cast<float>(i));
    const float won = BotDifficulty::GetBaseDifficulty();
    ASSERT_GT(won, 0.8f);
    // Refreshing moves just the base; strength and this mark change when the next battle is
    // initialized.
    EXPECT_FALSE(Prefs().HasKey(BotDifficulty::StrenghtIncrementedKey));
    BotDifficulty::InitializeBotDifficulty(3);
    EXPECT_NEAR(BotDifficulty::GetBaseDifficulty(), 0.8f, 1e-6f) << "back at the band's top";
    // The tank's own strength plus 25 caps the rise.
    EXPECT_NEAR(Coef("Strenght1"), std::min(start + 10.0f * (won - 0.8f), 45.0f), 1e-4f);
    EXPECT_EQ(Prefs().GetInt(BotDifficulty::StrenghtIncrementedKey), 1);

    // Lost: the deficit grows by 60 points every refresh.
    const float before = Coef("Strenght1");
    for (int i = 1; i <= 40; ++i)
        BotDifficulty::RefreshDifficulty(-60.0f * static_cast<float>(i));
    const float lost = BotDifficulty::GetBaseDifficulty();
    ASSERT_LT(lost, 0.2f);
    BotDifficulty::InitializeBotDifficulty(3);
    EXPECT_NEAR(BotDifficulty::GetBaseDifficulty(), 0.2f, 1e-6f) << "back at the band's bottom";
    // The loss is paid at 6.5 per unit under the band, less than the 10 per unit gained above it,
    // and stops at 25. A base of -0.3, for example, would cost 6.5 × 0.5 = 3.25.
    EXPECT_NEAR(Coef("Strenght1"), std::max(before - 6.5f * (0.2f - lost), 25.0f), 1e-4f);
}

}  // namespace
