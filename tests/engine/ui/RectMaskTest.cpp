#include "PictureReference.h"
#include "UiTestSupport.h"

#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace engine::ui;

namespace {

const Color32 kBlack{0, 0, 0, 255};

class RectMaskTest : public uitest::UiTest {
protected:
    RectMaskTest() {
        Screen::SetResolution(120, 100, true);
        canvas = MakeCanvas();
    }
    RectTransform* canvas;

    // A red image that covers the whole screen, under `parent`.
    Image* Flood(RectTransform* parent) {
        auto* image = Widget<Image>(parent, "Flood", -500, -500, 2000, 2000);
        image->SetColor({1, 0, 0, 1});
        return image;
    }
    bool Drawn(int x, int y) { return ScreenCapture::ReadScreen().Get(x, y) != kBlack; }
};

struct MaskCase {
    const char* name;
    // The outer mask's and the inner mask's rectangles (x, y, width, height) in the screen; the inner one sits under
    // the outer one. A width of 0 means no inner mask.
    float outer[4];
    float inner[4];
    // The pixels drawn: [x0, x1) × [y0, y1).
    int drawn[4];
};

const MaskCase kMasks[] = {
    {"OneMaskClipsToItsRectangle", {10, 20, 50, 30}, {0, 0, 0, 0}, {10, 20, 60, 50}},
    {"NestedMasksIntersect", {10, 20, 50, 30}, {40, 0, 60, 40}, {40, 20, 60, 40}},
    {"AMaskPartlyOffTheScreen", {-30, 70, 60, 60}, {0, 0, 0, 0}, {0, 70, 30, 100}},
    {"DisjointMasksShowNothing", {0, 0, 30, 30}, {50, 50, 30, 30}, {0, 0, 0, 0}},
    {"PixelCentresDecideAtFractionalEdges", {10.4f, 20.6f, 10.2f, 10}, {0, 0, 0, 0}, {10, 21, 21, 31}},
};

class RectMaskCaseTest : public RectMaskTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(RectMaskCaseTest, DrawingAndHitsStayInsideTheIntersectionOfTheMasks) {
    const MaskCase& c = GetParam();
    RectTransform* outer = Box(canvas, "Outer", c.outer[0], c.outer[1], c.outer[2], c.outer[3]);
    outer->GetNode()->AddComponent<RectMask>();
    RectTransform* parent = outer;
    if (c.inner[2] > 0) {
        // The inner mask's rectangle is given in the screen; its parent is the outer one.
        parent = Box(outer, "Inner", c.inner[0] - c.outer[0], c.inner[1] - c.outer[1], c.inner[2], c.inner[3]);
        parent->GetNode()->AddComponent<RectMask>();
    }
    Image* flood = Flood(parent);

    const PixelBuffer& screen = ScreenCapture::ReadScreen();
    int wrong = 0;
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            const bool inside = x >= c.drawn[0] && x < c.drawn[2] && y >= c.drawn[1] && y < c.drawn[3];
            wrong += (screen.Get(x, y) != kBlack) != inside;
        }
    EXPECT_EQ(wrong, 0);

    // A touch hits where the clip lets it, the edge included, and nothing just outside.
    const bool any = c.drawn[2] > c.drawn[0] && c.drawn[3] > c.drawn[1];
    if (any) {
        const float left = std::max(c.outer[0], c.inner[2] > 0 ? c.inner[0] : c.outer[0]);
        const float bottom = std::max(c.outer[1], c.inner[2] > 0 ? c.inner[1] : c.outer[1]);
        // At whole pixels the corner itself is hit; at fractions float rounding of the corners decides, so the
        // test looks a hair inside.
        const float in = std::floor(left) == left && std::floor(bottom) == bottom ? 0.0f : 0.01f;
        EXPECT_EQ(Events().Raycast({left + in, bottom + in}).node.Get(), flood->GetNode()) << "the corner is inside";
        EXPECT_FALSE(Events().Raycast({left - 0.01f, bottom + 1}).IsValid()) << "just left of it is outside";
    }
    EXPECT_EQ(Events().RaycastAll({c.outer[0] - 1, c.outer[1] - 1}).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectMaskCaseTest, testing::ValuesIn(kMasks),
                         [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST_F(RectMaskTest, ADisabledMaskClipsNothingAndSiblingsOfTheMaskAreNotClipped) {
    RectTransform* masked = Box(canvas, "Masked", 10, 10, 20, 20);
    auto* mask = masked->GetNode()->AddComponent<RectMask>();
    Flood(masked);
    EXPECT_FALSE(Drawn(50, 50));
    mask->SetEnabled(false);
    EXPECT_TRUE(Drawn(50, 50));
    mask->SetEnabled(true);
    auto* sibling = Widget<Image>(canvas, "Sibling", 60, 60, 10, 10);
    EXPECT_TRUE(Drawn(65, 65));
    EXPECT_EQ(Events().Raycast({65, 65}).node.Get(), sibling->GetNode());
}

// A list of ten rows in a scroll view, scrolled part-way: rows outside the view are neither drawn nor tapped.
TEST_F(RectMaskTest, AScrolledListIsClippedToItsViewport) {
    RectTransform* view = Box(canvas, "View", 20, 20, 80, 60);
    view->GetNode()->AddComponent<Image>()->SetColor({0.15f, 0.15f, 0.2f, 1});
    auto* scroll = view->GetNode()->AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create("Content", view->GetNode());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 250});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetViewport(view);
    scroll->SetHorizontal(false);
    EXPECT_NE(view->GetNode()->GetComponent<RectMask>(), nullptr) << "the scroll view masks its viewport";
    std::vector<Button*> rows;
    for (int i = 0; i < 10; ++i) {
        RectTransform* row = RectTransform::Create("Row" + std::to_string(i), content->GetNode());
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1});
        row->SetSizeDelta({-8, 21});
        row->SetAnchoredPosition({0, -4.0f - 25.0f * static_cast<float>(i)});
        const float shade = 0.3f + 0.07f * static_cast<float>(i);
        row->GetNode()->AddComponent<Image>()->SetColor({shade, 0.8f - 0.05f * i, 0.4f, 1});
        rows.push_back(row->GetNode()->AddComponent<Button>());
        auto* label = Widget<Text>(row, "Label", 4, 0, 70, 21);
        label->SetText("Row " + std::to_string(i));
        label->SetFontSize(14);
        label->SetAlignment(TextAnchor::MiddleLeft);
        label->SetRaycastTarget(false);
    }
    // Scrolled down by 37 units: row 1 is cut by the view's top edge, row 3 by its bottom edge.
    content->SetAnchoredPosition({0, 37});
    int clicked = -1;
    for (int i = 0; i < 10; ++i)
        rows[static_cast<size_t>(i)]->onClick.AddListener([&clicked, i] { clicked = i; });

    testsupport::ExpectLikeReference(ScreenCapture::ReadScreen(),
                                     testsupport::SourceDir() / "tests/engine/ui/reference/scrolled_list.png");
    // On the screen row 0 spans y 92..113, above the view (20..80); row 3 spans 17..38.
    EXPECT_FALSE(Drawn(50, 95)) << "row 0 lies above the view";
    EXPECT_FALSE(Drawn(50, 18)) << "row 3 reaches below the view";
    Events().Touch(0).Down({50, 100}).Up();
    EXPECT_EQ(clicked, -1);
    Events().Touch(0).Down({50, 21}).Up();
    EXPECT_EQ(clicked, 3) << "the visible part of a cut row still takes taps";
}

}  // namespace
