/*
 * Pins down the layer masks and the experience curve that the rest of the game reads from
 * Constants. The curve is checked in both directions, from level to experience and back, including
 * negative and huge input. Its tables are filled on demand, so the order of the queries must not
 * alter the results.
 */
#include "game/core/common/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ConstantsTest, LayerMasksHoldTheirLayers) {
    auto mask = [](std::initializer_list<int32_t> layers) {
        int32_t m = 0;
        for (int32_t l : layers)
            m |= 1 << l;
        return m;
    };
    using C = Constants;
    EXPECT_EQ(C::HIT_LAYER_MASK,
              mask({C::DEFAULT, C::PLAYER_LAYER, C::BULLET_LAYER, C::ENEMY_BULLET_LAYER, C::ENEMY_LAYER, C::BOMB_LAYER,
                    C::TREE_LAYER, C::FRIENDLY_BULLET_LAYER, C::FORSE_FIELD}));
    EXPECT_EQ(C::TARGET_LAYER_MASK, mask({C::DEFAULT, C::PLAYER_LAYER, C::ENEMY_LAYER, C::TREE_LAYER}));
    EXPECT_EQ(C::CAMERA_HIT_LAYER_MASK, mask({C::DEFAULT, C::ENEMY_LAYER, C::TREE_LAYER}));
    EXPECT_EQ(C::TARGET_AIM_MASK, mask({C::DEFAULT, C::PLAYER_LAYER, C::ENEMY_LAYER}));
}

// `need` is the step from the previous level and `total` the running sum: level 3 needs 3000, and
// 500 + 3000 = 3500.
struct CurveRow {
    int32_t level;
    float need;
    float total;
};

TEST(ConstantsTest, ExperienceCurveRows) {
    const CurveRow rows[] = {
        {0, 0, 0},
        {1, 0, 0},
        {2, 500, 500},
        {3, 3000, 3500},
        {4, 4000, 7500},
        {5, 5100, 12600},
        {6, 6310, 18910},
        {7, 7641, 26551},
        {8, 9105.1f, 35656.1f},
        {10, 12487.17f, 58858.88f},
        {20, 43544.71f, 330491.8f},
    };
    for (const CurveRow& r : rows) {
        // The rows are single-precision results; allow the rounding of their printed form.
        EXPECT_NEAR(Constants::ExpToLevel(r.level), r.need, r.need * 1e-6f + 0.01f) << "level " << r.level;
        EXPECT_NEAR(Constants::AllExpToLevel(r.level), r.total, r.total * 1e-6f + 0.01f) << "level " << r.level;
    }
    EXPECT_EQ(Constants::ExpToLevel(-5), 0.0f);
    EXPECT_EQ(Constants::AllExpToLevel(-1), 0.0f);
}

TEST(ConstantsTest, CurveIsTheSameWhicheverLevelGrowsTheTablesFirst) {
    // Level 40 is asked for first, so 12 is read from tables already grown past it. The
    // comparisons are exact: a rebuild must give bit-identical floats.
    const float at40 = Constants::AllExpToLevel(40);
    const float at12 = Constants::AllExpToLevel(12);
    Constants::CalcExpToLevel();
    EXPECT_EQ(Constants::AllExpToLevel(40), at40);
    EXPECT_EQ(Constants::AllExpToLevel(12), at12);
    EXPECT_GT(Constants::AllExpToLevel(41), at40);
}

TEST(ConstantsTest, LevelOfTotalExperience) {
    // A total equal to a threshold already counts as the new level (3499 is 2, 3500 is 3).
    // Negative experience gives -1, not level 1.
    const std::pair<float, int32_t> cases[] = {
        {-0.5f, -1}, {0, 1}, {499, 1}, {500, 2}, {3499, 2}, {3500, 3}, {7499, 3}, {7500, 4}, {330491.8f, 20},
    };
    for (auto [exp, level] : cases)
        EXPECT_EQ(Constants::LevelToExp(exp), level) << "exp " << exp;
}

// The search must stop at the last level whose total is still finite, or infinite experience would
// keep it climbing without end.
TEST(ConstantsTest, LevelOfHugeExperienceEnds) {
    const int32_t atMax = Constants::LevelToExp(std::numeric_limits<float>::max());
    EXPECT_GT(atMax, 100);
    EXPECT_EQ(Constants::LevelToExp(std::numeric_limits<float>::infinity()), atMax);
    EXPECT_TRUE(std::isfinite(Constants::AllExpToLevel(atMax)));
}

}  // namespace
