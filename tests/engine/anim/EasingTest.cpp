/*
 * Checks easing curves against known values and against the range they cover. A table gives the
 * expected value at a quarter and at half of the progress for curves with simple formulas, and one
 * loop checks those along with both ends. Curves that overshoot are sampled finely instead, and
 * their extremes are compared with limits.
 */
#include "engine/anim/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

struct Shape {
    Ease ease;
    const char* name;
    float atQuarter, atHalf;
};

// The values follow from the formulas: InQuad is t squared, so 0.25 gives 0.0625; OutQuad is 1 -
// (1 - t) squared, so 0.25 gives 1 - 0.5625 = 0.4375.
const std::vector<Shape> kShapes = {
    {Ease::Linear, "Linear", 0.25f, 0.5f},
    {Ease::InSine, "InSine", 1.0f - std::cos(0.125f * 3.14159265f), 1.0f - std::cos(0.25f * 3.14159265f)},
    {Ease::OutSine, "OutSine", std::sin(0.125f * 3.14159265f), std::sin(0.25f * 3.14159265f)},
    {Ease::InOutSine, "InOutSine", 0.5f * (1.0f - std::cos(0.25f * 3.14159265f)), 0.5f},
    {Ease::InQuad, "InQuad", 0.0625f, 0.25f},
    {Ease::OutQuad, "OutQuad", 0.4375f, 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.125f, 0.5f},
    {Ease::OutBounce, "OutBounce", 0.47265625f, 0.765625f},
};

TEST(EasingTest, EveryShapeStartsAtZeroEndsAtOneAndHitsItsKnownPoints) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        EXPECT_FLOAT_EQ(Easing::Evaluate(s.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Easing::Evaluate(s.ease, 1.0f), 1.0f);
        EXPECT_NEAR(Easing::Evaluate(s.ease, 0.25f), s.atQuarter, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(s.ease, 0.5f), s.atHalf, 1e-5f);
    }
    // Out of range progress is held at the ends.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutElastic, 1.5f), 1.0f);
}

TEST(EasingTest, BackAndElasticOvershootBounceDoesNot) {
    // Samples 1001 points including both ends. Both extremes start at 0, so a low below 0 means
    // the curve dips under its start, and a high above 1 means it passes its end.
    auto range = [](Ease e) {
        float lo = 0, hi = 0;
        for (int i = 0; i <= 1000; ++i) {
            const float v = Easing::Evaluate(e, static_cast<float>(i) / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    EXPECT_NEAR(range(Ease::OutBack).second, 1.1f, 0.01f) << "about a tenth past the end";
    EXPECT_GT(range(Ease::OutElastic).second, 1.3f);
    EXPECT_LT(range(Ease::InOutElastic).first, -0.05f);
    EXPECT_GT(range(Ease::InOutElastic).second, 1.05f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutElastic, 0.5f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(range(Ease::OutBounce).second, 1.0f);
    EXPECT_GE(range(Ease::OutBounce).first, 0.0f);
}

}  // namespace
