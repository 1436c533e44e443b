/*
 * Compares the anchor arithmetic of RectTransform with numbers worked out by hand. Most tests hang
 * children under the fixture's 400 × 200 parent, change one property and then read back sizes,
 * positions and offsets, with no frame run in between, so a setter has to take effect at once. The
 * last test uses a scaled canvas instead and goes from screen pixels to local units and back.
 */
#include "UiTestSupport.h"

#include "engine/ui/CanvasScaler.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The tolerance is absolute, a thousandth of a unit, and both axes are checked even when the first
// one fails.
void ExpectVec(const Vector2& actual, const Vector2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class RectTransformTest : public uitest::UiTest {
protected:
    // A parent 400 × 200 with its pivot at its centre: its rectangle runs from (-200, -100) to (200, 100).
    RectTransformTest() : parent(RectTransform::Create("Parent")) { parent->SetSizeDelta({400, 200}); }

    // Sets the five layout properties explicitly, so the expected numbers do not lean on what
    // Create gives a new rectangle.
    RectTransform* Child(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 sizeDelta, Vector2 anchored) {
        auto* rect = RectTransform::Create(name, parent->GetNode());
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(sizeDelta);
        rect->SetAnchoredPosition(anchored);
        return rect;
    }

    RectTransform* parent;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaGiveTheHandComputedRect) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vector2 size, localPosition;
    };
    // Size is the anchor span times the parent's size plus the size delta; the local position is
    // the point between the anchors at the pivot's fraction, plus the anchored position. In the
    // last row the width is 0.5 × 400 + 10 = 210 and x is -200 + 0.75 × 400 = 100.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {100, 50}, {10, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {380, 190}, {0, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {50, 30}, {5, -5}, {50, 30}, {-195, 95}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 10}, {400, 40}, {0, -90}},
        {"middle half, pivot top-right", {0.25f, 0}, {0.75f, 1}, {1, 1}, {10, 0}, {0, 0}, {210, 200}, {100, 100}},
    };
    for (const Case& c : cases) {
        RectTransform* rect = Child(c.name, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
        ExpectVec(rect->Size(), c.size, c.name);
        ExpectVec(Vector2(rect->GetNode()->LocalPosition()), c.localPosition, c.name);
        ExpectVec(rect->AnchoredPosition(), c.anchored, c.name);
        // GetRect is measured from the pivot, so its lower-left corner is minus the pivot's share
        // of the size: (-210, -200) for the last case.
        ExpectVec(rect->GetRect().Min(), -c.pivot * c.size, c.name);
    }
}

TEST_F(RectTransformTest, ResizingAParentKeepsChildrenAnchoredAtOnce) {
    RectTransform* stretched = Child("stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0});
    RectTransform* corner = Child("corner", {0, 1}, {0, 1}, {0, 1}, {50, 30}, {5, -5});
    auto* grandchild = RectTransform::Create("grandchild", stretched->GetNode());
    grandchild->SetAnchors({0, 0}, {1, 1});
    grandchild->SetSizeDelta({0, 0});

    // Stretched children become 600 - 20 by 300 - 10. The parent's top-left corner moves to (-300,
    // 150), which puts the corner child at (-295, 145).
    parent->SetSizeDelta({600, 300});

    ExpectVec(stretched->Size(), {580, 290}, "a stretched child grows with its parent");
    ExpectVec(grandchild->Size(), {580, 290}, "and so do its own stretched children");
    ExpectVec(Vector2(corner->GetNode()->LocalPosition()), {-295, 145}, "a corner child follows its corner");
    ExpectVec(corner->AnchoredPosition(), {5, -5}, "anchored positions are kept");
    ExpectVec(corner->Size(), {50, 30}, "a child anchored at a point keeps its size");
}

TEST_F(RectTransformTest, TheNodeStaysTheSourceOfThePosition) {
    RectTransform* rect = Child("rect", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20});
    // With both anchors at the parent's centre the anchor point is the parent's origin, so x and y
    // carry over unchanged; z has no counterpart in the anchored position.
    rect->GetNode()->SetLocalPosition({30, 40, 7});
    ExpectVec(rect->AnchoredPosition(), {30, 40}, "moving the node moves the anchored position");
    rect->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(rect->GetNode()->LocalPosition().z, 7.0f) << "the depth is the node's own";

    rect->SetPivot({0, 0});
    ExpectVec(rect->AnchoredPosition(), {0, 0}, "a pivot change keeps the anchored position");
    ExpectVec(rect->GetRect().Min(), {0, 0}, "and moves the rectangle around the pivot");
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsetsMoveOnlyWhatTheyName) {
    RectTransform* rect = Child("rect", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0});
    // An offset is a corner's distance from its own anchor: half of the -20 size delta on either
    // side gives 10 and -10.
    ExpectVec(rect->OffsetMin(), {10, 5}, "offset min");
    ExpectVec(rect->OffsetMax(), {-10, -5}, "offset max");
    rect->SetOffsetMin({20, 20});
    ExpectVec(rect->OffsetMin(), {20, 20}, "the lower-left corner moved");
    ExpectVec(rect->OffsetMax(), {-10, -5}, "the upper-right corner stayed");

    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 15, 80);
    Rect inParent = rect->GetRect();
    // GetRect knows nothing of where the node sits in its parent, so the local position is added
    // before comparing with the parent's edge at 200.
    float right = rect->GetNode()->LocalPosition().x + inParent.XMax();
    EXPECT_NEAR(right, 200.0f - 15.0f, 1e-3f) << "15 in from the parent's right edge";
    EXPECT_NEAR(inParent.width, 80.0f, 1e-3f);

    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_NEAR(rect->Size().y, 50.0f, 1e-3f) << "still stretched vertically, now 50 high";
    // The anchors span the parent's full height of 200, so a height of 50 needs a size delta of 50
    // - 200.
    EXPECT_NEAR(rect->SizeDelta().y, -150.0f, 1e-3f);
}

TEST_F(RectTransformTest, ScreenPointsMapIntoAScaledCanvas) {
    RectTransform* canvas = MakeCanvas();
    auto* scaler = canvas->GetNode()->AddComponent<CanvasScaler>();
    scaler->SetScaleFactor(2.0f);
    auto* rect = RectTransform::Create("rect", canvas->GetNode());  // 100 × 100 at the canvas centre

    auto local = rect->ScreenPointToLocalPoint({540 + 50, 960 + 30});
    ASSERT_TRUE(local.has_value());
    ExpectVec(*local, {25, 15}, "50 × 30 pixels are 25 × 15 canvas units");
    // At scale 2 the 100-unit rectangle covers 200 pixels, 100 to either side of x = 540, so 99 is
    // inside and 101 is outside.
    EXPECT_TRUE(rect->ContainsScreenPoint({540 + 99, 960}));
    EXPECT_FALSE(rect->ContainsScreenPoint({540 + 101, 960}));

    auto corners = rect->GetWorldCorners();
    ExpectVec(Vector2(corners[0]), {440, 860}, "lower-left corner in screen pixels");
    ExpectVec(Vector2(corners[2]), {640, 1060}, "upper-right corner in screen pixels");
    ExpectVec(rect->ScreenCenter(), {540, 960}, "centre");
}

}  // namespace
