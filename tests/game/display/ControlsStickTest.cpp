/*
 * Drags the movement stick through FightInput and checks the direction it reports, where its knob
 * and base stand, and how its base fades. A drag is divided by the knob's travel and cut to length
 * one, and the knob is displaced by the same share of that travel. Lifting the finger zeroes the
 * direction and recentres the knob. State changes are gathered from the stick's event, in order.
 */
#include "ControlsFixture.h"

#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/FightInput.h"
#include "game/battle/display/PersMove.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace {

class ControlsStickTest : public testsupport::ControlsTest {
protected:
    PersMove* stick = nullptr;
    std::vector<bool> states;

    void SetUp() override {
        ASSERT_TRUE(display);
        stick = display->MoveControl.Get();
        ASSERT_TRUE(stick);
        // Added before the first frame, so a state sent during that frame is recorded too; tests
        // therefore do not rely on an exact number of false entries.
        stick->OnStateChanged.AddListener([this](bool state) { states.push_back(state); });
        Frames(1);
    }
    engine::Vector2 Knob() const { return engine::Vector2(stick->PointObject->GetNode()->LocalPosition()); }
    float BaseAlpha() const { return stick->GetNode()->GetComponent<engine::ui::Image>()->GetColor().a; }
};

TEST_F(ControlsStickTest, TheStickReadsTheDragOverItsTravelAndStopsAtLengthOne) {
    struct Case {
        engine::Vector2 asked;
        engine::Vector2 expected;
    };
    // Drags within length one come back unchanged; longer ones keep their angle. (-2, -2) has
    // length 2.828, and dividing by it gives -0.7071 on both axes.
    const std::vector<Case> cases{
        {{0.0f, 1.0f}, {0.0f, 1.0f}},     {{0.5f, 0.0f}, {0.5f, 0.0f}},
        {{3.0f, 0.0f}, {1.0f, 0.0f}},     {{-2.0f, -2.0f}, {-0.70710678f, -0.70710678f}},
        {{0.001f, 0.0f}, {0.001f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.x << ", " << c.asked.y);
        ASSERT_TRUE(FightInput::SetStick(c.asked));
        EXPECT_NEAR(stick->Direction.x, c.expected.x, 2e-4f);
        EXPECT_NEAR(stick->Direction.y, c.expected.y, 2e-4f);
        // The per-axis checks allow 2e-4, but a cut drag must have length one almost exactly, so
        // that pushing further gives no extra.
        if (glm::length(c.asked) > 1.0f) {
            EXPECT_FLOAT_EQ(glm::length(stick->Direction), 1.0f);
        }
        if (glm::length(c.asked) < 0.01f) {
            EXPECT_GT(stick->Direction.x, 0.0f) << "no dead zone";
        }
        // The knob has to agree with the reported direction: half a push moves it by half of
        // maxDelta, and a drag of 3 leaves it at maxDelta.
        EXPECT_NEAR(glm::length(Knob() - stick->pointStartPos), glm::length(stick->Direction) * stick->maxDelta, 0.01f);
    }
    FightInput::ReleaseStick();
    EXPECT_EQ(stick->Direction, engine::Vector2(0.0f));
    EXPECT_FALSE(stick->isUse());
    EXPECT_EQ(Knob(), stick->pointStartPos);
}

TEST_F(ControlsStickTest, TheStickComesUpUnderTheFingerAndDimsWhenItLifts) {
    // At rest the base is drawn at 0.6 of its shown alpha, so dividing gives the value the fade
    // has to reach; the last check multiplies it back.
    const float shown = BaseAlpha() / 0.6f;
    ASSERT_TRUE(FightInput::SetStick({0.0f, 1.0f}));
    const auto* finger = engine::ui::EventSystem::Get().GetPointer(FightInput::StickPointer);
    ASSERT_TRUE(finger);
    // The base moves to where the finger went down, not to where it was dragged, so the comparison
    // uses the press position.
    EXPECT_NEAR(stick->GetNode()->Position().x, finger->pressPosition.x, 1e-3f);
    EXPECT_NEAR(stick->GetNode()->Position().y, finger->pressPosition.y, 1e-3f);
    // Half of a 340 wide base, less a tenth: 153.
    EXPECT_FLOAT_EQ(stick->maxDelta, 340.0f * 0.5f * 0.9f);
    EXPECT_EQ(states, std::vector<bool>{true});
    Rt().RunFor(0.4f);
    EXPECT_FLOAT_EQ(BaseAlpha(), shown);

    FightInput::ReleaseStick();
    ASSERT_GE(states.size(), 2u);
    // More than one false may arrive, but a single touch brings the stick up once.
    EXPECT_EQ(std::count(states.begin(), states.end(), true), 1);
    EXPECT_FALSE(states.back()) << "the lift hides the stick";
    Rt().RunFor(0.6f);
    EXPECT_FLOAT_EQ(BaseAlpha(), shown * 0.6f);
}

TEST_F(ControlsStickTest, ALiftedFingerZeroesTheStickEvenWhileItTakesNoInput) {
    ASSERT_TRUE(FightInput::SetStick({0.0f, 1.0f}));
    // The finger is still down here. Input goes off in the middle of a drag, which must not leave
    // the last direction in force.
    stick->interactable(false);
    EXPECT_EQ(stick->Direction, engine::Vector2(0.0f)) << "switching input off releases the stick";
    FightInput::SetStick({1.0f, 0.0f});
    EXPECT_EQ(stick->Direction, engine::Vector2(0.0f)) << "drags are ignored";

    // Whatever the stick last read, the finger's lift clears it.
    stick->Direction = {0.3f, 0.4f};
    FightInput::ReleaseStick();
    EXPECT_EQ(stick->Direction, engine::Vector2(0.0f));
    EXPECT_EQ(Knob(), stick->pointStartPos);
}

TEST_F(ControlsStickTest, TheStickFollowsTheFingerAtHalfTheReferenceScreen) {
    // Half of the fixture's 1080 by 1920 on both axes. Finger travel in pixels shrinks with the
    // screen, so a stick that ignored the scale would report wrong directions.
    engine::Screen::SetResolution(540, 960, false);
    Frames(1);
    ASSERT_TRUE(FightInput::SetStick({0.0f, 3.0f}));
    EXPECT_NEAR(stick->Direction.y, 1.0f, 1e-5f);
    // Continues the same touch without a lift: the new drag replaces the full upward push and
    // leaves none of it on the y axis.
    FightInput::SetStick({-0.25f, 0.0f});
    EXPECT_NEAR(stick->Direction.x, -0.25f, 2e-4f);
    EXPECT_NEAR(stick->Direction.y, 0.0f, 2e-4f);
    FightInput::ReleaseStick();
}

}  // namespace
