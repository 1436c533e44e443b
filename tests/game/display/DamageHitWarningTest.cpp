/*
 * Checks the flashes at the screen's edges that tell where a hit came from. The first hit creates
 * a single warning under the battle display, and later hits reuse it. A hit direction is the way
 * the shot travels; it is compared with the camera's axes, and each edge takes the share that
 * points away from it. Tests show a hit, run time to the peak or past the end, and read the four
 * alphas.
 */
#include "MarkerFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/HitWarning.h"
#include "game/battle/persistent/StaticController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using FightUI::HitWarning;

class DamageHitWarningTest : public testsupport::MarkerTest {
protected:
    void SetUp() override {
        ASSERT_NE(StaticController::Camera(), nullptr);
        camera = StaticController::Camera()->GetNode();
        camera->SetPosition({0.0f, 5.0f, -10.0f});
        // With no rotation the camera looks along +Z with +X to its right, which the directions in
        // the tests rely on.
        camera->SetRotation(engine::Quat::Identity());
    }
    struct Edges {
        float top, bottom, left, right;
    };
    // Needs an existing warning, so a hit has to be shown before this is called.
    static Edges Alphas() {
        HitWarning* w = HitWarning::instance.Get();
        return {w->top->GetColor().a, w->bottom->GetColor().a, w->left->GetColor().a, w->right->GetColor().a};
    }

    engine::Node* camera = nullptr;
};

TEST_F(DamageHitWarningTest, TheFirstHitMakesTheWarningUnderTheDisplayOnce) {
    EXPECT_EQ(HitWarning::instance.Get(), nullptr);
    HitWarning::ShowHitByDirection({0.0f, 0.0f, 1.0f});
    HitWarning* warning = HitWarning::instance.Get();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->GetNode()->Parent(), FightUI::FightUI::MainTransform());
    const engine::Vector2 screen = engine::ui::RectTransform::Of(*warning->GetNode()).Size();
    ASSERT_GT(screen.x, 0.0f);
    EXPECT_EQ(warning->top->GetRectTransform().Size(), engine::Vector2(screen.x, 120.0f)) << "a band along the edge";
    EXPECT_EQ(warning->left->GetRectTransform().Size(), engine::Vector2(120.0f, screen.y));
    // And at the edges, not through the middle: corners run (min, min), (min, max), (max, max), (max, min).
    const auto whole = engine::ui::RectTransform::Of(*warning->GetNode()).GetWorldCorners();
    const auto top = warning->top->GetRectTransform().GetWorldCorners();
    const auto left = warning->left->GetRectTransform().GetWorldCorners();
    EXPECT_NEAR(top[1].y, whole[1].y, 0.5f) << "the top band's upper edge is the screen's";
    // The band reaches 120 inwards from the edge. The comparison works in world corners, so it
    // also expects one canvas unit to be one world unit here.
    EXPECT_NEAR(top[0].y, whole[1].y - 120.0f, 0.5f);
    EXPECT_NEAR(top[0].x, whole[0].x, 0.5f);
    EXPECT_NEAR(left[0].x, whole[0].x, 0.5f) << "the left band's outer edge is the screen's";
    EXPECT_NEAR(left[3].x, whole[0].x + 120.0f, 0.5f);
    EXPECT_NEAR(left[0].y, whole[0].y, 0.5f);
    EXPECT_EQ(warning->top->GetColor().a, 0.0f) << "dark until the flash starts";
    HitWarning::ShowHitByDirection({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(HitWarning::instance.Get(), warning);
    EXPECT_EQ(FightUI::FightUI::MainTransform()->GetComponentsInChildren<HitWarning>(true).size(), 1u);
    // The frame afterwards lets the destruction take effect; then the shared instance must read as
    // null and not keep pointing at the dead warning.
    engine::Destroy(warning->GetNode());
    Frames();
    EXPECT_EQ(HitWarning::instance.Get(), nullptr);
}

TEST_F(DamageHitWarningTest, EachEdgeLightsAsMuchAsTheHitIsAlignedWithItsSide) {
    // The sine and cosine of 45 degrees, about 0.707, so a diagonal hit lights two neighbouring
    // edges equally.
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* what;
        engine::Vector3 direction;
        Edges lit;
    } cases[] = {
        {"from straight behind", {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
        {"from straight ahead", {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}},
        {"from the left", {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}},
        {"from the right", {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"from 45 degrees front-left", {h, 0.0f, -h}, {h, 0.0f, h, 0.0f}},
        {"from 45 degrees back-right", {-h, 0.0f, h}, {0.0f, h, 0.0f, h}},
        {"from straight above", {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        HitWarning::ShowHitByDirection(c.direction);
        // At this moment the flash stands at its peak, so the alpha equals the alignment itself.
        Rt().RunFor(0.25f);
        const Edges a = Alphas();
        EXPECT_NEAR(a.top, c.lit.top, 1e-3f) << c.what;
        EXPECT_NEAR(a.bottom, c.lit.bottom, 1e-3f) << c.what;
        EXPECT_NEAR(a.left, c.lit.left, 1e-3f) << c.what;
        EXPECT_NEAR(a.right, c.lit.right, 1e-3f) << c.what;
        // Now 0.85 s after the hit. All cases share one warning, so each flash must be over before
        // the next begins.
        Rt().RunFor(0.6f);
        const Edges out = Alphas();
        EXPECT_FLOAT_EQ(out.top + out.bottom + out.left + out.right, 0.0f) << c.what << ": dark after 0.7 s";
    }
}

TEST_F(DamageHitWarningTest, TheWarningFollowsTheCameraAndAHitPointCountsFromIt) {
    // Turned to look along +X, so the direction that lit the left edge before now comes from
    // behind.
    camera->SetEulerAngles({0.0f, 90.0f, 0.0f});
    HitWarning::ShowHitByDirection({1.0f, 0.0f, 0.0f});
    Rt().RunFor(0.25f);
    EXPECT_NEAR(Alphas().bottom, 1.0f, 1e-3f) << "the camera looks along +X";
    // Lets the bottom flash end before the second hit is measured.
    Rt().RunFor(0.6f);

    // A point straight ahead of the camera: from there to the camera runs against its forward.
    HitWarning::ShowHitByPoint(camera->Position() + engine::Vector3(1.0f, 0.0f, 0.0f));
    Rt().RunFor(0.25f);
    EXPECT_NEAR(Alphas().top, 1.0f, 1e-3f);
    // The point is on the camera's axis, so neither side may light.
    EXPECT_NEAR(Alphas().left + Alphas().right, 0.0f, 1e-3f);
}

TEST_F(DamageHitWarningTest, ARepeatedHitRestartsItsEdge) {
    HitWarning::ShowHitByDirection({0.0f, 0.0f, 1.0f});
    Rt().RunFor(0.5f);
    HitWarning::ShowHitByDirection({0.0f, 0.0f, 0.5f});
    // A full second after the first hit, whose flash would be over by now, but only half a second
    // after the second. Light at the bottom can therefore come only from a restarted flash.
    Rt().RunFor(0.5f);
    EXPECT_GT(Alphas().bottom, 0.05f) << "fading from the second hit, not dark from the first";
    EXPECT_LT(Alphas().bottom, 0.5f);
}

}  // namespace
