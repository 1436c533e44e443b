/*
 * Checks where ShowHideMove puts an element when it hides, and how its instant and animated calls
 * behave. The fixture fixes both the screen and the main camera's target size, so the hidden
 * positions can be written as plain world coordinates. A test builds an element, sets its options,
 * then calls Init and hides or shows it. Instant calls are checked straight away, while animated
 * ones need frames or real time to pass first.
 */
#include "InterfaceTest.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/interface/ShowHideMove.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace interfacetest {
namespace {

using engine::Vector2;
using Kind = ShowHideMove::HideSideType;

class ShowHideMoveTest : public InterfaceTest {
protected:
    ShowHideMoveTest() {
        // Under a scaler of 0.5 the canvas is 1080 × 1920 units; the main camera draws 1280 × 720 pixels.
        engine::Screen::SetResolution(540, 960, true);
        auto* camera = engine::Node::Create("Camera")->AddComponent<engine::Camera>();
        camera->GetNode()->SetTag(engine::Camera::MainCameraTag);
        camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(1280, 720));
    }
    // Builds a new canvas at each call and points node at the new element, so checks on an earlier
    // element must come before the next call. Init is left to the caller, who can still set
    // options such as Elastic first.
    ShowHideMove* Element(Kind kind, bool scaler, Vector2 size, Vector2 pivot) {
        engine::ui::RectTransform* canvas = scaler ? MakeScaledCanvas({1080, 1920}, 0.5f) : MakeCanvas();
        engine::ui::RectTransform* rect = Box(canvas->GetNode(), "Element", {0, 0}, size);
        rect->SetPivot(pivot);
        node = rect->GetNode();
        auto* mover = node->AddComponent<ShowHideMove>();
        mover->ShowHideType = kind;
        return mover;
    }
    engine::Node* node = nullptr;
};

// As a recovery panel does: its preparation ends by hiding it at once.
class HiddenAtInit : public ShowHideMove {
public:
    // The base Init has to come first: it takes the shown pose, and hiding before that would
    // record the hidden one. The counter reveals whether InstantHide calls back into this
    // override.
    void Init() override {
        ++inits;
        ShowHideMove::Init();
        InstantHide();
    }
    int inits = 0;
};

TEST_F(ShowHideMoveTest, ASubclassWhoseInitHidesAtOnceNeitherRecursesNorTakesTheHiddenPoseAsShown) {
    engine::ui::RectTransform* canvas = MakeScaledCanvas({1080, 1920}, 0.5f);
    node = Box(canvas->GetNode(), "Panel", {0, 0}, {100, 200})->GetNode();
    const float shownY = node->Position().y;
    auto* panel = node->AddComponent<HiddenAtInit>();
    panel->ShowHideType = Kind::MoveBottom;
    panel->Init();
    EXPECT_EQ(panel->inits, 1);
    EXPECT_FALSE(node->ActiveSelf());
    // The panel is 200 units high, 100 pixels at a scale of 0.5. With the pivot in the middle, y =
    // -50 puts its top edge exactly on the lower screen edge.
    EXPECT_EQ(node->Position().y, -50.0f);
    panel->InstantShow();
    EXPECT_EQ(panel->inits, 1);
    EXPECT_EQ(node->Position().y, shownY);

    // Lazily prepared by a hide: Init is not called behind the caller's back.
    engine::Node* other = Box(canvas->GetNode(), "Other", {0, 0}, {100, 200})->GetNode();
    auto* lazy = other->AddComponent<HiddenAtInit>();
    lazy->ShowHideType = Kind::MoveBottom;
    lazy->InstantHide();
    lazy->InstantShow();
    // The position comes back although the override did not run, so the hide prepared the element
    // without the virtual Init.
    EXPECT_EQ(lazy->inits, 0);
    EXPECT_EQ(other->Position().y, shownY);
}

TEST_F(ShowHideMoveTest, HiddenWorldPositionByKind) {
    struct Case {
        const char* name;
        Kind kind;
        bool scaler;
        Vector2 size, pivot;
        // Under the scaler, sizes are halved before they are used. A width of 100 becomes 50
        // pixels, so with the pivot on the left edge x = -50 spans -50 to 0, just off the screen.
        // A height of 200 becomes 100, so with the pivot at the top y = 1060 spans 960 to 1060,
        // just above the 960 pixels of the screen.
        float axisValue;  // the hidden world y, or x for the side kinds
    };
    const std::vector<Case> cases = {
        {"bottom under a scaler of 0.5", Kind::MoveBottom, true, {100, 200}, {0.5f, 0.5f}, -50.0f},
        {"top, pivot at the top", Kind::MoveTop, true, {100, 200}, {0.5f, 1.0f}, 1060.0f},
        {"top, pivot in the middle", Kind::MoveTop, true, {100, 200}, {0.5f, 0.5f}, 530.0f},
        {"left under a scaler", Kind::MoveLeft, true, {100, 200}, {0.0f, 0.5f}, -50.0f},
        {"right without scaler", Kind::MoveRight, false, {100, 200}, {0.5f, 0.5f}, 1636.0f},
        {"left without scaler", Kind::MoveLeft, false, {100, 200}, {0.5f, 0.5f}, -1636.0f},
        {"top without scaler", Kind::MoveTop, false, {100, 200}, {0.5f, 0.5f}, 1064.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowHideMove* mover = Element(c.kind, c.scaler, c.size, c.pivot);
        const engine::Vector3 shown = node->Position();
        int hidden = 0;
        mover->OnHide = [&] { ++hidden; };
        mover->Init();
        mover->InstantHide();
        const bool sideways = c.kind == Kind::MoveLeft || c.kind == Kind::MoveRight;
        EXPECT_NEAR(sideways ? node->Position().x : node->Position().y, c.axisValue, 1e-3f);
        EXPECT_NEAR(sideways ? node->Position().y : node->Position().x, sideways ? shown.y : shown.x, 1e-3f)
            << "the other axis stays";
        EXPECT_FALSE(node->ActiveSelf());
        EXPECT_FALSE(mover->isActive());
        EXPECT_EQ(hidden, 0) << "an instant hide raises nothing";
        mover->InstantShow();
        // Compared without a tolerance, unlike the hidden position: the shown one must come back
        // exactly as it was.
        EXPECT_EQ(node->Position(), shown);
    }
}

// The same elastic setting acts differently on the two kinds. A scale may swing below zero and
// back before the element is switched off, whereas an alpha has to fall steadily and end at zero.
TEST_F(ShowHideMoveTest, ElasticOvershootsHidesTooButNeverFadesBelowZero) {
    ShowHideMove* scaler = Element(Kind::Scale, true, {100, 100}, {0.5f, 0.5f});
    scaler->Elastic = true;
    scaler->Init();
    std::vector<float> scales;
    scaler->Hide();
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        scales.push_back(node->LocalScale().x);
    }
    EXPECT_LT(*std::min_element(scales.begin(), scales.end()), -0.05f) << "it swings through zero scale";
    EXPECT_FALSE(node->ActiveSelf());

    ShowHideMove* fader = Element(Kind::Alpha, true, {100, 100}, {0.5f, 0.5f});
    fader->Elastic = true;
    fader->Init();
    // Looked up after Init and used without a null check, so the group has to exist by then.
    auto* group = node->GetComponent<engine::ui::CanvasGroup>();
    int hidden = 0;
    fader->OnHide = [&] { ++hidden; };
    fader->Hide();
    float previous = group->Alpha();
    int framesToEnd = 0;
    // The limit of 200 frames turns a hide that does not end into a failed check instead of an
    // endless loop.
    while (hidden == 0 && framesToEnd < 200) {
        Frames(1);
        ++framesToEnd;
        // Compared at each frame, so even a short rebound of the fade would be caught.
        EXPECT_LE(group->Alpha(), previous);
        previous = group->Alpha();
    }
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_LT(framesToEnd, 65) << "no swing after the fade: it ends after about ShowTime";
}

TEST_F(ShowHideMoveTest, ShowEndsWithTheOnShowTakenAtItsStart) {
    ShowHideMove* mover = Element(Kind::MoveBottom, true, {100, 200}, {0.5f, 0.5f});
    mover->Init();
    mover->InstantHide();
    std::vector<int> ended;
    mover->OnShow = [&] { ended.push_back(1); };
    mover->Show();
    // Replaces the callback while the show is running. Only the one that was set when Show was
    // called may be raised, so the list holds 1 and not 2.
    mover->OnShow = [&] { ended.push_back(2); };
    Rt().RunForReal(1.2f);
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_TRUE(mover->isActive());
    // The element sits in the middle of a screen 960 pixels high, hence 480.
    EXPECT_EQ(node->Position().y, 480.0f) << "back at the shown world position";
}

}  // namespace
}  // namespace interfacetest
