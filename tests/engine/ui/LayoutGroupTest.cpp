/*
 * Checks where layout groups put their children and what size they give them. Tests build a panel
 * with children in deliberately wrong places or sizes, let a frame end or force a rebuild, and
 * compare the boxes measured from the panel's top left corner. The later tests cover the order of
 * width and height, and when a finished layout runs again.
 */
#include "UiTestSupport.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <memory>

using namespace engine;
using namespace engine::ui;

namespace {

// A child's box measured from its parent's top-left corner: left, top, width, height.
Rect FromTopLeft(const RectTransform& child) {
    // Rects are relative to their own pivot and the local position to the parent's pivot, with y
    // upwards. For a 300 × 400 parent and a 100 × 50 child, both with centred pivots, a child at
    // (-100, -175) gives left -100 - 50 + 150 = 0 and top 200 - (-175 + 25) = 350. The child must
    // have a parent rect, and scale is not considered.
    Rect parent = child.ParentRect()->GetRect();
    Rect own = child.GetRect();
    Vector3 p = child.GetNode()->LocalPosition();
    return {p.x + own.XMin() - parent.XMin(), parent.YMax() - (p.y + own.YMax()), own.width, own.height};
}

void ExpectBox(const RectTransform& child, Rect expected) {
    Rect actual = FromTopLeft(child);
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << child.GetNode()->Name() << " left";
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << child.GetNode()->Name() << " top";
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << child.GetNode()->Name() << " width";
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << child.GetNode()->Name() << " height";
}

class LayoutGroupTest : public uitest::UiTest {
protected:
    LayoutGroupTest() : canvas(MakeCanvas()) {}

    RectTransform* Panel(float width, float height) { return Box(canvas, "Panel", 100, 100, width, height); }
    // Starts in the parent's lower left corner, so a child no layout has touched is easy to tell
    // from one placed at the top.
    RectTransform* Child(RectTransform* parent, const std::string& name, float width, float height) {
        return Box(parent, name, 0, 0, width, height);
    }

    RectTransform* canvas;
};

TEST_F(LayoutGroupTest, VerticalStackOfFixedSizesIsPlacedAtTheEndOfTheFrame) {
    RectTransform* panel = Panel(300, 400);
    auto* group = panel->GetNode()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
    group->SetPadding({5, 0, 5, 0});
    RectTransform* a = Child(panel, "a", 100, 50);
    RectTransform* b = Child(panel, "b", 80, 30);
    RectTransform* hidden = Child(panel, "hidden", 10, 10);
    // An inactive child must take neither room nor spacing. If it counted, the stack would be 20
    // units taller and the lower alignment below would put a at 290 instead of 310.
    hidden->GetNode()->SetActive(false);

    ExpectBox(*a, {0, 350, 100, 50});  // untouched until the frame ends
    Frames(1);
    ExpectBox(*a, {5, 5, 100, 50});
    // b's top is the padding of 5, the 50 of a and the spacing of 10.
    ExpectBox(*b, {5, 65, 80, 30});

    group->SetChildAlignment(TextAnchor::LowerRight);
    // Rebuilds at once, so the new alignment can be checked without running a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    // The stack of 90 units sits at the bottom of the 395 below the padding; each child at the right.
    ExpectBox(*a, {200, 310, 100, 50});
    ExpectBox(*b, {220, 370, 80, 30});
}

TEST_F(LayoutGroupTest, HorizontalRowSharesTheSurplusByFlexibility) {
    RectTransform* panel = Panel(300, 100);
    auto* group = panel->GetNode()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    // The children start at 1 × 1, so the sizes checked below can come only from the sprites and
    // the layout.
    auto* a = Child(panel, "a", 1, 1)->GetNode()->AddComponent<Image>();
    auto* b = Child(panel, "b", 1, 1)->GetNode()->AddComponent<Image>();
    a->SetSprite(std::make_shared<Sprite>(Sprite{"a", 50, 20}));
    b->SetSprite(std::make_shared<Sprite>(Sprite{"b", 70, 40}));

    LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    // Preferred widths 50 + 70 leave 180, shared 90 / 90 by the forced flexibility of 1 each; heights are the
    // preferred ones, centred.
    ExpectBox(a->GetRectTransform(), {0, 40, 140, 20});
    ExpectBox(b->GetRectTransform(), {140, 30, 160, 40});
}

TEST_F(LayoutGroupTest, GridFillsRowsFromItsStartCorner) {
    struct Case {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Constraint constraint;
        TextAnchor alignment;
        // The third cell shows where the first row ends and in which direction it fills, the fifth
        // where the next rows begin.
        Rect third, fifth;
    };
    const Case cases[] = {
        {"three fit across",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Constraint::Flexible,
         TextAnchor::UpperLeft,
         {220, 0, 100, 50},
         {110, 60, 100, 50}},
        {"from the upper right",
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Constraint::Flexible,
         TextAnchor::UpperLeft,
         {0, 0, 100, 50},
         {110, 60, 100, 50}},
        {"two columns",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Constraint::FixedColumnCount,
         TextAnchor::UpperLeft,
         {0, 60, 100, 50},
         {0, 120, 100, 50}},
        // 320 × 110 of cells centred in 330 × 400.
        {"centred block",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Constraint::Flexible,
         TextAnchor::MiddleCenter,
         {225, 145, 100, 50},
         {115, 205, 100, 50}},
    };
    for (const Case& c : cases) {
        RectTransform* panel = Panel(330, 400);
        auto* grid = panel->GetNode()->AddComponent<GridLayoutGroup>();
        // Three cells need 3 × 100 + 2 × 10 = 320 of the 330 units, and a fourth would need 430.
        // The flexible cases therefore wrap after three.
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 10});
        grid->SetStartCorner(c.corner);
        // The column count is not set here; the "two columns" case relies on the grid's default.
        grid->SetConstraint(c.constraint);
        grid->SetChildAlignment(c.alignment);
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 5; ++i)
            cells.push_back(Child(panel, std::string(c.name) + " cell " + std::to_string(i), 10, 10));
        Frames(1);
        ExpectBox(*cells[2], c.third);
        ExpectBox(*cells[4], c.fifth);
        DestroyImmediate(panel->GetNode());
    }
}

TEST_F(LayoutGroupTest, TextHeightFollowsTheWidthTheLayoutGaveIt) {
    RectTransform* panel = Panel(100, 500);
    auto* group = panel->GetNode()->AddComponent<VerticalLayoutGroup>();
    // Otherwise the label would be stretched over the spare height of the panel, and its own
    // height could not be read.
    group->SetChildForceExpandHeight(false);
    auto* text = Child(panel, "label", 10, 10)->GetNode()->AddComponent<Text>();
    text->SetFontSize(16);
    // "aaaa aaaa" is about 84 pixels wide at size 16, so the third word wraps at the width of 100.
    text->SetText("aaaa aaaa aaaa");

    Frames(1);
    // Two lines at 1.2 times the font size make 38.4. The width of 100 has to be settled before
    // the height is asked for: measured at the starting width of 10, the text would break into
    // more lines.
    ExpectBox(text->GetRectTransform(), {0, 0, 100, 2 * 1.2f * 16});
}

TEST_F(LayoutGroupTest, ChildMovedByCodeStaysUntilTheInputsChange) {
    RectTransform* panel = Panel(300, 400);
    auto* group = panel->GetNode()->AddComponent<VerticalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(panel, "a", 100, 50);
    RectTransform* b = Child(panel, "b", 100, 50);
    Frames(1);
    ExpectBox(*b, {0, 50, 100, 50});

    b->SetAnchoredPosition(b->AnchoredPosition() + Vector2(30, 0));  // as a tween would
    // Frames pass without any input changing, so the layout must not run again and pull b back.
    Frames(2);
    ExpectBox(*b, {30, 50, 100, 50});

    // The size of a is an input of the layout. The rebuild moves b down to 80 and also drops its
    // shift of 30 to the right.
    a->SetSizeDelta({100, 80});
    Frames(1);
    ExpectBox(*b, {0, 80, 100, 50});  // a changed input re-places every child
}

}  // namespace
