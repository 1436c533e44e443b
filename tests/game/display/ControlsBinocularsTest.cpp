/*
 * Drives the binoculars overlay through its health and reload callbacks, its zoom switch and a
 * cursor node, then reads back scale, alpha, position and texts. The panel pulls its values while
 * frames run, so a test changes a fixture field, runs time and then checks. Unzoomed, the sight is
 * at scale 0.5 on the cursor; zoomed, it moves to its base position and grows to 1 while the info
 * groups fade in.
 */
#include "ControlsFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/display/BinocularsPanel.h"
#include "game/battle/world/weapons/Weapon.h"

namespace {

class ControlsBinocularsTest : public testsupport::ControlsTest {
protected:
    BinocularsPanel* panel = nullptr;
    engine::Node* cursor = nullptr;
    float health = 0.75f;
    float reload = 0.25f;
    Weapon gun;

    void SetUp() override {
        ASSERT_TRUE(display);
        panel = display->BinocularsPanel.Get();
        ASSERT_TRUE(panel);
        cursor = engine::Node::Create("Cursor", panel->GetNode());
        // The offset keeps the cursor away from the panel's base, so riding on the cursor and
        // resting at the base give different positions.
        cursor->SetLocalPosition({120.0f, -80.0f, 0.0f});
        gun.ButtonIcon = "weapon_1";
        // The callbacks capture the fixture, and the panel is given the address of gun, so both
        // have to outlive the panel's use of them.
        panel->Init([this] { return health; }, [this] { return reload; }, &gun, cursor);
    }
    float Scale() const { return panel->movablePanel->LocalScale().x; }
    float Alpha(const engine::Ref<engine::ui::CanvasGroup>& group) const { return group->Alpha(); }
};

TEST_F(ControlsBinocularsTest, TheOverlayShowsHealthInPercentAndTheReloadLeft) {
    Frames(1);
    EXPECT_EQ(panel->healthCount->GetText(), "75%");
    EXPECT_FLOAT_EQ(panel->healthFill->FillAmount(), 0.75f);
    // The bar shows one minus the callback's value: 0.25 left gives 0.75. Below, -0.3 would give
    // 1.3 and is held at 1.
    EXPECT_FLOAT_EQ(panel->reloadFill->FillAmount(), 0.75f);
    reload = -0.3f;
    health = 0.333f;
    Frames(1);
    EXPECT_FLOAT_EQ(panel->reloadFill->FillAmount(), 1.0f) << "a reload past its end is a full bar";
    EXPECT_EQ(panel->healthCount->GetText(), "33%");
}

TEST_F(ControlsBinocularsTest, UnzoomedTheSmallSightRidesOnTheCursorAndZoomedItGrowsAtItsBase) {
    // Read before any frame runs, because afterwards the sight sits on the cursor and its position
    // no longer tells the base.
    const engine::Vector3 base = panel->basePosition();
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(panel->mainCanvasGroup), 0.0f);
    Rt().RunFor(0.4f);
    EXPECT_FLOAT_EQ(Alpha(panel->mainCanvasGroup), 1.0f) << "the first show fades the overlay in";
    EXPECT_EQ(panel->movablePanel->LocalPosition(), cursor->LocalPosition());
    EXPECT_FLOAT_EQ(Alpha(panel->healthInfo), 0.0f);

    panel->Show(true);
    // The position switches to the base within one frame, while scale and alphas need the longer
    // run that follows.
    Frames(1);
    EXPECT_EQ(panel->movablePanel->LocalPosition(), base);
    Rt().RunFor(1.1f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    for (const auto* group : {&panel->healthInfo, &panel->reloadInfo, &panel->zoomShadow})
        EXPECT_FLOAT_EQ(Alpha(*group), 1.0f);
    EXPECT_TRUE(panel->reloadIcon->GetNode()->ActiveSelf());
    ASSERT_TRUE(panel->reloadIcon->GetSprite());
    EXPECT_EQ(panel->reloadIcon->GetSprite()->name, "weapon_1");
}

TEST_F(ControlsBinocularsTest, AZoomChangeMidAnimationTurnsBackFromWhereItStands) {
    Rt().RunFor(0.4f);
    panel->Show(true);
    // Long enough to leave the start and short enough not to arrive; the two asserts below confirm
    // the scale is strictly between 0.5 and 1, otherwise the turn back would prove nothing.
    Rt().RunFor(0.4f);
    const float midScale = Scale();
    const float midAlpha = Alpha(panel->zoomShadow);
    ASSERT_GT(midScale, 0.5f);
    ASSERT_LT(midScale, 1.0f);
    panel->Show(false);
    // Two frames show the direction of travel: slightly below the middle values, but not yet at
    // the small end.
    Frames(2);
    EXPECT_LT(Scale(), midScale);
    EXPECT_GT(Scale(), 0.5f) << "no jump to either end";
    EXPECT_LT(Alpha(panel->zoomShadow), midAlpha);
    Rt().RunFor(1.1f);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(panel->zoomShadow), 0.0f);
    EXPECT_FALSE(panel->zoomActive());
}

TEST_F(ControlsBinocularsTest, ForceHideFadesOutOnRealTimeAndTheNextShowBringsItBack) {
    Rt().RunFor(0.4f);
    // With scaled time stopped, an animation on game time would stay where it is, so reaching zero
    // proves the fade counts real time.
    engine::Time::SetTimeScale(0.0f);
    panel->ForceHide();
    Rt().RunForReal(0.4f);
    EXPECT_FLOAT_EQ(Alpha(panel->mainCanvasGroup), 0.0f);
    // The time scale is global and has to be back at 1 before the next fade, which is run on
    // scaled time.
    engine::Time::SetTimeScale(1.0f);
    panel->Show(false);
    Rt().RunFor(0.4f);
    EXPECT_FLOAT_EQ(Alpha(panel->mainCanvasGroup), 1.0f);
}

TEST_F(ControlsBinocularsTest, ALaterLevelStartKeepsTheBaseWhereTheSightRidesOnTheCursor) {
    const engine::Vector3 base = panel->basePosition();
    Frames(1);
    ASSERT_EQ(panel->movablePanel->LocalPosition(), cursor->LocalPosition());
    // Without a special gun there is neither an icon nor a cursor to ride on.
    panel->Init([] { return 1.0f; }, [] { return 1.0f; }, nullptr, nullptr);
    // The second Init happened while the sight stood on the cursor. Had it taken the current
    // position as the new base, the sight would now stay at the cursor's offset.
    Frames(1);
    EXPECT_EQ(panel->basePosition(), base);
    EXPECT_FALSE(panel->reloadIcon->GetNode()->ActiveSelf());
    EXPECT_EQ(panel->movablePanel->LocalPosition(), base);
}

}  // namespace
