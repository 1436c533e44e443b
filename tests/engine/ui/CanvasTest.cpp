/*
 * Checks how a root canvas takes its scale and size from the screen, with and without a scaler on
 * it. Each test builds a canvas through the fixture, changes the screen or the scaler, and reads
 * the result from the canvas, its rect or a child. The screen size is global state, and the
 * expected numbers count on 1080 × 1920 unless a test sets its own.
 */
#include "UiTestSupport.h"

#include "engine/ui/CanvasScaler.h"

using namespace engine;
using namespace engine::ui;

namespace {

class CanvasTest : public uitest::UiTest {};

TEST_F(CanvasTest, ScalerFactorsMatchHandComputedValues) {
    using Mode = CanvasScaler::ScreenMatchMode;
    struct Case {
        const char* name;
        Vector2 screen, reference;
        Mode mode;
        float match;
        float factor;
    };
    // The two ratios are screen width over reference width and screen height over reference
    // height, and the match value blends their logarithms. A quarter of the way from 2 to 1 gives
    // 2^0.75 = 1.6818, where a plain average would give 1.75.
    const Case cases[] = {
        {"same as reference", {1080, 1920}, {1080, 1920}, Mode::MatchWidthOrHeight, 0, 1},
        {"twice the reference", {2160, 3840}, {1080, 1920}, Mode::MatchWidthOrHeight, 0.3f, 2},
        {"landscape, match width", {1920, 1080}, {1080, 1920}, Mode::MatchWidthOrHeight, 0, 1920.0f / 1080.0f},
        {"landscape, match height", {1920, 1080}, {1080, 1920}, Mode::MatchWidthOrHeight, 1, 0.5625f},
        // Half-way in log-space is the geometric mean of the two ratios, here exactly 1.
        {"landscape, half-way", {1920, 1080}, {1080, 1920}, Mode::MatchWidthOrHeight, 0.5f, 1},
        {"a quarter of the way", {2000, 1000}, {1000, 1000}, Mode::MatchWidthOrHeight, 0.25f, 1.6817928f},
        {"expand takes the smaller ratio", {1920, 1080}, {1080, 1920}, Mode::Expand, 0, 0.5625f},
        {"shrink takes the larger ratio", {1920, 1080}, {1080, 1920}, Mode::Shrink, 0, 1920.0f / 1080.0f},
    };
    RectTransform* canvas = MakeCanvas();
    auto* scaler = canvas->GetNode()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    for (const Case& c : cases) {
        // One canvas and scaler serve the whole table, so each pass sets the screen and the
        // scaler's three values again. No frame runs before the checks: the new factor has to show
        // as soon as the setters return.
        Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y), true);
        scaler->SetReferenceResolution(c.reference);
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        Canvas* root = canvas->GetNode()->GetComponent<Canvas>();
        EXPECT_NEAR(root->ScaleFactor(), c.factor, 1e-4f) << c.name;
        // What the screen animators read: the canvas's size delta is the screen in canvas units, its scale the
        // factor.
        EXPECT_NEAR(canvas->SizeDelta().x, c.screen.x / c.factor, 1e-2f) << c.name;
        EXPECT_NEAR(canvas->SizeDelta().y, c.screen.y / c.factor, 1e-2f) << c.name;
        EXPECT_NEAR(canvas->GetNode()->LocalScale().x, c.factor, 1e-4f) << c.name;
    }
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    // In this mode the given factor counts, and the screen, still 1920 × 1080 from the last row,
    // has no say.
    scaler->SetScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(canvas->GetNode()->GetComponent<Canvas>()->ScaleFactor(), 1.5f) << "constant pixel size";
}

TEST_F(CanvasTest, OverlayWorldCoordinatesAreScreenPixels) {
    RectTransform* canvas = MakeCanvas();
    auto* scaler = canvas->GetNode()->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({540, 960});  // factor 2 on the 1080 × 1920 screen

    RectTransform* topRight = RectTransform::Create("TopRight", canvas->GetNode());
    // Anchors and pivot all lie in the top right corner, so the position is the offset of the
    // widget's own top right corner: (540 - 10, 960 - 20) = (530, 940) in canvas units, or (1060,
    // 1880) in pixels at factor 2.
    topRight->SetAnchors({1, 1}, {1, 1});
    topRight->SetPivot({1, 1});
    topRight->SetSizeDelta({100, 50});
    topRight->SetAnchoredPosition({-10, -20});

    auto corners = topRight->GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 1080 - 20, 1e-3f) << "10 canvas units from the right are 20 pixels";
    EXPECT_NEAR(corners[2].y, 1920 - 40, 1e-3f);
    EXPECT_NEAR(corners[0].x, 1080 - 20 - 200, 1e-3f);
    EXPECT_NEAR(corners[0].y, 1920 - 40 - 100, 1e-3f);
}

TEST_F(CanvasTest, RootCanvasFollowsTheScreenFromTheNextFrame) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* stretched = RectTransform::Create("Full", canvas->GetNode());
    stretched->SetAnchors({0, 0}, {1, 1});
    // With the anchors on opposite corners, a size delta of zero means exactly the parent's size,
    // so this child shows whether the canvas's new size reaches its children.
    stretched->SetSizeDelta({0, 0});
    EXPECT_EQ(stretched->Size(), Vector2(1080, 1920));

    Screen::SetResolution(1920, 1080, true);
    Frames(1);
    EXPECT_EQ(canvas->SizeDelta(), Vector2(1920, 1080));
    EXPECT_EQ(stretched->Size(), Vector2(1920, 1080)) << "stretched widgets follow the turned screen";
    EXPECT_EQ(canvas->GetNode()->Position(), Vector3(960, 540, 0));
}

TEST_F(CanvasTest, NestedCanvasSharesTheRootFactorAndKeepsItsOwnRect) {
    RectTransform* canvas = MakeCanvas();
    canvas->GetNode()->AddComponent<CanvasScaler>()->SetScaleFactor(2.0f);
    auto* nestedRect = RectTransform::Create("Nested", canvas->GetNode());
    nestedRect->SetSizeDelta({30, 40});
    auto* nested = nestedRect->GetNode()->AddComponent<Canvas>();

    // The nested canvas has no scaler of its own; its factor of 2 comes from the root above it.
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), canvas->GetNode()->GetComponent<Canvas>());
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 2.0f);
    EXPECT_EQ(nestedRect->SizeDelta(), Vector2(30, 40)) << "only a root canvas is driven by the screen";
}

}  // namespace
