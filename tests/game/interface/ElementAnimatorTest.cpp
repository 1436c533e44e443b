/*
 * Checks how interface elements slide, scale and fade: where a hidden one waits, how long a move
 * takes, in which order callbacks run and how an interrupted animation goes on. The fixture puts
 * an element on a canvas and keeps its rectangle in rect, which the position and alpha helpers
 * read, so they follow the element made last. Tests advance real time, and two of them stop game
 * time to show that the animation does not depend on it. The last test covers a simpler component
 * that fades without deactivating its object.
 */
#include "InterfaceTest.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/interface/EasyHideAnimator.h"
#include "game/interface/ElementAnimator.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace interfacetest {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using Kind = ElementAnimator::HideSideType;
using Strings = std::vector<std::string>;

class ElementAnimatorTest : public InterfaceTest {
protected:
    // A canvas 1080 × 1920 units under a scaler, with one element on it.
    ElementAnimator* Element(Kind show, Kind hide, Vector2 position = {0, 100}, Vector2 size = {300, 400},
                             bool scaler = true) {
        RectTransform* canvas = scaler ? MakeScaledCanvas({1080, 1920}, 0.5f) : MakeCanvas();
        rect = Box(canvas->GetNode(), "Element", position, size);
        auto* animator = rect->GetNode()->AddComponent<ElementAnimator>();
        animator->ShowType = show;
        animator->HideType = hide;
        return animator;
    }
    Vector2 At() const { return rect->AnchoredPosition(); }
    // Needs a canvas group, which Element does not add; the tests call this just for an animator
    // with the Alpha kind, which supplies one.
    float Alpha() const { return rect->GetNode()->GetComponent<engine::ui::CanvasGroup>()->Alpha(); }
    // Runs single frames of real time, noting `sample` after each one, until `seconds` have passed.
    std::vector<float> Sampled(float seconds, const std::function<float()>& sample) {
        std::vector<float> values;
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            values.push_back(sample());
        }
        return values;
    }

    RectTransform* rect = nullptr;
};

TEST_F(ElementAnimatorTest, HiddenElementWaitsAtTheSideOfItsKind) {
    struct Case {
        const char* name;
        Kind kind;
        Vector2 position, size;
        bool scaler;
        Vector2 waitsAt;
    };
    // With a scaler: the canvas's size delta and the element's own rectangle. Without: 1.2 times the main camera's
    // pixel size (800 × 600 here), whatever the element's size.
    const std::vector<Case> cases = {
        {"top", Kind::MoveTop, {0, 100}, {300, 400}, true, {0, 2320}},
        {"bottom", Kind::MoveBottom, {0, 100}, {300, 400}, true, {0, -400}},
        {"left", Kind::MoveLeft, {50, 100}, {300, 400}, true, {-300, 100}},
        {"right", Kind::MoveRight, {50, 100}, {300, 400}, true, {1380, 100}},
        {"scale keeps the place", Kind::Scale, {50, 100}, {300, 400}, true, {50, 100}},
        {"alpha keeps the place", Kind::Alpha, {50, 100}, {300, 400}, true, {50, 100}},
        {"top without scaler", Kind::MoveTop, {50, 100}, {300, 400}, false, {50, 720}},
        {"bottom without scaler", Kind::MoveBottom, {50, 100}, {300, 400}, false, {50, -720}},
        {"left without scaler", Kind::MoveLeft, {50, 100}, {300, 400}, false, {-960, 100}},
        {"right without scaler", Kind::MoveRight, {50, 100}, {300, 400}, false, {960, 100}},
    };
    auto* camera = engine::Node::Create("Camera")->AddComponent<engine::Camera>();
    // The distance without a scaler is taken from the camera with this tag; its 800 × 600 target
    // fixes the pixel size.
    camera->GetNode()->SetTag(engine::Camera::MainCameraTag);
    camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(800, 600));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementAnimator* animator = Element(c.kind, c.kind, c.position, c.size, c.scaler);
        animator->InstantHide();
        EXPECT_NEAR(At().x, c.waitsAt.x, 1e-3f);
        EXPECT_NEAR(At().y, c.waitsAt.y, 1e-3f);
        EXPECT_FALSE(rect->GetNode()->ActiveSelf());
        if (c.kind == Kind::Scale) {
            EXPECT_EQ(rect->GetNode()->LocalScale(), engine::Vec3::Zero);
        }
        if (c.kind == Kind::Alpha) {
            EXPECT_EQ(Alpha(), 0.0f);
        }
        animator->InstantShow();
        EXPECT_EQ(At(), c.position) << "shown again where it stood";
    }

    // An element without a rectangle of its own moves in world coordinates.
    engine::Node* plain = engine::Node::Create("Plain");
    plain->SetPosition({10, 20, 5});
    // No kind is set, so the default applies: the node goes to the top, with y set to 1.2 × 600 =
    // 720 and x and z left alone.
    auto* animator = plain->AddComponent<ElementAnimator>();
    animator->InstantHide();
    EXPECT_EQ(plain->Position(), engine::Vector3(10, 720, 5));
}

TEST_F(ElementAnimatorTest, DefaultSlideTakesHalfASecondEachWay) {
    ElementAnimator* animator = Element(Kind::MoveTop, Kind::MoveTop);
    int shown = 0, hidden = 0;
    animator->OnShow([&] { ++shown; });
    animator->OnHide([&] { ++hidden; });
    animator->InstantHide();
    ASSERT_EQ(At().y, 2320.0f);

    animator->Show();
    EXPECT_TRUE(rect->GetNode()->ActiveSelf());
    Rt().RunForReal(0.25f);
    // The way is 2320 - 100 = 2220 units in 0.5 s. One frame of a sixtieth covers about 74 of them
    // at even speed, so a tolerance of 80 allows an error of one frame.
    EXPECT_NEAR(At().y, 2320.0f - 2220.0f * 0.5f, 80.0f) << "halfway after a quarter second";
    Rt().RunForReal(0.3f);
    EXPECT_EQ(At().y, 100.0f);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(animator->IsShown());

    animator->Hide();
    EXPECT_FALSE(animator->IsShown());
    Rt().RunForReal(0.25f);
    EXPECT_NEAR(At().y, 100.0f + 2220.0f * 0.5f, 80.0f);
    Rt().RunForReal(0.3f);
    EXPECT_EQ(At().y, 2320.0f);
    EXPECT_FALSE(rect->GetNode()->ActiveSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(ElementAnimatorTest, ElasticShowOvershootsOnRealTimeWhileGameTimeStandsStill) {
    // 80 high at y 0 on a canvas 1920 high: a slide of 2000 units in 0.5 s, a first swing of 4000 / 2π units.
    ElementAnimator* animator = Element(Kind::MoveTop, Kind::MoveTop, {0, 0}, {300, 80});
    animator->Elastic = true;
    int shown = 0;
    animator->OnShow([&] { ++shown; });
    animator->InstantHide();
    engine::Time::SetTimeScale(0.0f);
    const float gameTime = engine::Time::GameTime();

    animator->Show();
    const std::vector<float> ys = Sampled(1.2f, [&] { return At().y; });
    // The element comes from y 2000 down to 0, so a negative y lies past the target. 4000 / 2π is
    // about 636.6, which gives the lower limit.
    const float lowest = *std::min_element(ys.begin(), ys.end());
    EXPECT_LT(lowest, -300.0f) << "it passes the target";
    EXPECT_GT(lowest, -636.7f) << "by less than the first swing";
    EXPECT_EQ(ys.back(), 0.0f) << "and settles exactly on it";
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(engine::Time::GameTime(), gameTime);

    animator->Hide();
    // Elastic is still set here, but the hide has to stop at its waiting place, y 2000, without
    // passing it.
    const std::vector<float> hideYs = Sampled(0.7f, [&] { return At().y; });
    EXPECT_LE(*std::max_element(hideYs.begin(), hideYs.end()), 2000.0f) << "hides never overshoot";
}

TEST_F(ElementAnimatorTest, HideCallbackOrder) {
    struct Case {
        const char* name;
        bool callbackAfterAnimation;
        bool enabled;
        Strings order;
    };
    // A disabled animator does not animate: Hide finishes before it returns, so the flag makes no
    // difference and the callback follows OnHide. OnStartHide comes first in all four cases.
    const std::vector<Case> cases = {
        {"after the animation", true, true, {"start", "returned", "onHide", "callback"}},
        {"at once", false, true, {"start", "callback", "returned", "onHide"}},
        {"disabled: all at once", true, false, {"start", "onHide", "callback", "returned"}},
        {"disabled, at once", false, false, {"start", "onHide", "callback", "returned"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementAnimator* animator = Element(Kind::MoveTop, Kind::MoveTop);
        animator->Init(c.callbackAfterAnimation);
        animator->SetEnabled(c.enabled);
        Strings order;
        animator->OnStartHide = [&] { order.push_back("start"); };
        animator->OnHide([&] { order.push_back("onHide"); });
        animator->Hide([&] { order.push_back("callback"); });
        order.push_back("returned");
        Rt().RunForReal(0.7f);
        EXPECT_EQ(order, c.order);
        EXPECT_FALSE(rect->GetNode()->ActiveSelf());
    }
}

TEST_F(ElementAnimatorTest, InstantOperationsRaiseNothing) {
    ElementAnimator* animator = Element(Kind::MoveTop, Kind::MoveTop);
    int calls = 0;
    animator->OnShow([&] { ++calls; });
    animator->OnHide([&] { ++calls; });
    animator->InstantHide();
    // InstantShow puts the position back without activating the node, so after an InstantHide the
    // element stays unseen until something activates it.
    animator->InstantShow();
    EXPECT_FALSE(rect->GetNode()->ActiveSelf()) << "an instant show leaves the object as it was";
    EXPECT_EQ(At().y, 100.0f);
    Frames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(ElementAnimatorTest, FadeInWithSlideOutRestoresThePositionAndGoesOnFading) {
    // Show works on alpha and hide on position. When the hide ends, the position must return to
    // its shown value, or the next fade-in would happen off the screen.
    ElementAnimator* animator = Element(Kind::Alpha, Kind::MoveBottom);
    animator->InstantHide();
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(At().y, 100.0f) << "the slide's property is put back to its shown value";

    animator->Show();
    Rt().RunForReal(0.1f);
    const float fading = Alpha();
    animator->Hide();
    Rt().RunForReal(0.2f);
    // The fade-in is at 0.1 of its 0.5 s when the hide starts and has time to rise during the next
    // 0.2 s. At the end of the slide alpha is set to 0, ready for the next show.
    EXPECT_GT(Alpha(), fading) << "the fade-in goes on during the slide-out";
    EXPECT_LT(At().y, 100.0f);
    Rt().RunForReal(0.5f);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(At().y, 100.0f);

    // Caught on the way down while still fading in, a show fades on and slides back up together.
    animator->Show();
    Rt().RunForReal(0.1f);
    animator->Hide();
    Rt().RunForReal(0.2f);
    const float down = At().y, faded = Alpha();
    ASSERT_LT(down, 100.0f);
    ASSERT_LT(faded, 1.0f);
    // Both properties must go on from where they stand: falling back to a hidden start would bring
    // y or alpha below the saved values.
    animator->Show();
    Rt().RunForReal(0.1f);
    EXPECT_GT(At().y, down);
    EXPECT_GT(Alpha(), faded);
    Rt().RunForReal(0.5f);
    EXPECT_EQ(At().y, 100.0f);
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(ElementAnimatorTest, ShowFromHideEntersFromTheSideTheElementLeftBy) {
    ElementAnimator* animator = Element(Kind::MoveTop, Kind::MoveBottom);
    animator->ShowFromHide = true;
    animator->InstantHide();
    // Where each show starts and which way each hide leaves.
    struct Pass {
        float waitsAt;
        bool leavesDownward;
    };
    // The side alternates: the element first waits at the top, 1920 + 400 = 2320, as its show kind
    // says, and leaves downward; it then waits at -400, comes in from there and leaves upward,
    // back to 2320.
    for (const Pass& pass : {Pass{2320.0f, true}, Pass{-400.0f, false}, Pass{2320.0f, true}}) {
        EXPECT_EQ(At().y, pass.waitsAt);
        animator->Show();
        Rt().RunForReal(0.6f);
        EXPECT_EQ(At().y, 100.0f);
        animator->Hide();
        // At 0.2 s the slide is under way and its direction can be read; the next 0.4 s take it
        // past its 0.5 s end.
        Rt().RunForReal(0.2f);
        EXPECT_EQ(At().y < 100.0f, pass.leavesDownward);
        Rt().RunForReal(0.4f);
    }
}

TEST_F(ElementAnimatorTest, CanvasElementMovesItsChildrenOnceIntoAMovingObject) {
    RectTransform* canvas = MakeScaledCanvas({1080, 1920}, 0.5f);
    RectTransform* screen = Box(canvas->GetNode(), "Screen", {0, 0}, {1080, 1920});
    // The element carries a canvas itself; for such an element the animator gathers the children
    // under a new MovingObject node and moves that one.
    screen->GetNode()->AddComponent<engine::ui::Canvas>();
    RectTransform* title = Box(screen->GetNode(), "Title", {10, 700}, {400, 100});
    Box(screen->GetNode(), "Body", {0, 0}, {800, 800});
    auto* animator = screen->GetNode()->AddComponent<ElementAnimator>();

    animator->DetectIfScreenOnCanvas();
    engine::Node* moving = animator->MovingPart();
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->Name(), "MovingObject");
    EXPECT_EQ(moving->Parent(), screen->GetNode());
    EXPECT_EQ(screen->GetNode()->ChildCount(), 1u);
    EXPECT_EQ(moving->ChildCount(), 2u);
    EXPECT_EQ(title->AnchoredPosition(), Vector2(10, 700)) << "children keep their placement";
    EXPECT_EQ(RectTransform::Find(*moving)->GetRect().Size(), Vector2(1080, 1920));

    // Gathering happens once: a child added afterwards stays beside the moving part and so does
    // not travel with it.
    Box(screen->GetNode(), "Later", {0, 0}, {10, 10});
    animator->Hide();
    animator->Show();
    EXPECT_EQ(screen->GetNode()->ChildCount(), 2u) << "a later child is not moved, and no second moving part";
    EXPECT_EQ(screen->GetNode()->Find("Later")->Parent(), screen->GetNode());
}

TEST_F(ElementAnimatorTest, EasyHideAnimatorFadesOnRealTime) {
    engine::Node* node = engine::Node::Create("Timer");
    auto* animator = node->AddComponent<EasyHideAnimator>();
    auto* group = node->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha(), 0.0f) << "an added group starts transparent";
    int shown = 0, hidden = 0, callbacks = 0;
    animator->OnShow([&] { ++shown; });
    animator->OnHide([&] { ++hidden; });
    engine::Time::SetTimeScale(0.0f);

    animator->Show();
    Rt().RunForReal(0.15f);
    // Halfway after 0.15 s, so the default fade takes 0.3 s.
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.06f);
    Rt().RunForReal(0.2f);
    EXPECT_EQ(group->Alpha(), 1.0f);
    Rt().RunForReal(0.5f);
    EXPECT_EQ(shown, 1);

    animator->Hide([&] { ++callbacks; });
    Rt().RunForReal(0.35f);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(node->ActiveSelf()) << "a fade-out leaves the object active";
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(callbacks, 1) << "the callback runs at the end of the fade-out";

    engine::Node* other = engine::Node::Create("Other");
    // The group has to be there before the animator is added, otherwise the animator would add one
    // of its own with alpha 0.
    other->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0.7f);
    other->AddComponent<EasyHideAnimator>();
    EXPECT_EQ(other->GetComponent<engine::ui::CanvasGroup>()->Alpha(), 0.7f) << "an existing group keeps its alpha";
}

}  // namespace
}  // namespace interfacetest
