/*
 * Checks which widget a screen point hits and which events a pointer then sends, in what order.
 * Widgets are placed at known pixel rectangles, pointers are driven by chained down, move and up
 * calls, and recorder components write what they receive into one shared list. The tests compare
 * that whole list, so an extra, missing or reordered event fails them. Entries read "node.event",
 * with "#id" added for a pointer other than 0.
 */
#include "UiTestSupport.h"

#include "engine/core/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>

using namespace engine;
using namespace engine::ui;
using Calls = std::vector<std::string>;

namespace {

// Recorders get a pointer to the fixture's one list, so events of different widgets stand in it in
// the order of delivery. The canvas is built before the test body runs and is empty until a test
// adds widgets.
class EventSystemTest : public uitest::UiTest {
protected:
    EventSystemTest() : canvas(MakeCanvas()) {}

    // A widget that catches touches and records every event it takes.
    Node* Recorded(RectTransform* parent, const std::string& name, float x, float y, float w, float h) {
        Image* image = Widget<Image>(parent, name, x, y, w, h);
        image->GetNode()->AddComponent<uitest::EventRecorder>(&calls);
        return image->GetNode();
    }

    RectTransform* canvas;
    Calls calls;
};

TEST_F(EventSystemTest, HitTestingPicksTheTopmostWidgetThatCatchesTouches) {
    struct Case {
        const char* name;
        std::function<void(RectTransform* canvas, Node* a, Node* b)> setup;
        Vector2 point;
        const char* expected;  // "" for nothing
    };
    // Covers the whole screen with one image on a second canvas, so the sorting order alone
    // decides whether C or the case's own widgets are hit.
    auto otherCanvas = [this](int order) {
        RectTransform* other = MakeCanvas("Other", order);
        Widget<Image>(other, "C", 0, 0, 1080, 1920);
    };
    const Case cases[] = {
        {"the later sibling draws on top", [](auto*, auto*, auto*) {}, {200, 200}, "B"},
        {"only A under the point", [](auto*, auto*, auto*) {}, {120, 120}, "A"},
        {"nothing under the point", [](auto*, auto*, auto*) {}, {50, 50}, ""},
        {"B does not catch touches",
         [](auto*, auto*, Node* b) { b->GetComponent<Image>()->SetRaycastTarget(false); },
         {200, 200},
         "A"},
        {"B's image is disabled",
         [](auto*, auto*, Node* b) { b->GetComponent<Image>()->SetEnabled(false); },
         {200, 200},
         "A"},
        {"B is inactive", [](auto*, auto*, Node* b) { b->SetActive(false); }, {200, 200}, "A"},
        {"B moved to the back", [](auto*, auto*, Node* b) { b->SetAsFirstSibling(); }, {200, 200}, "A"},
        {"B's group lets touches through",
         [](auto*, auto*, Node* b) { b->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         {200, 200},
         "A"},
        {"a group over everything blocks nothing, but a group ignoring it does",
         [](RectTransform* c, auto*, Node* b) {
             c->GetNode()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             b->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         {120, 120},
         ""},
        {"the group ignoring its parents still catches",
         [](RectTransform* c, auto*, Node* b) {
             c->GetNode()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             b->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         {200, 200},
         "B"},
        {"a canvas sorted higher covers it", [&](auto*, auto*, auto*) { otherCanvas(1); }, {200, 200}, "C"},
        {"a canvas sorted lower stays under it", [&](auto*, auto*, auto*) { otherCanvas(-1); }, {200, 200}, "B"},
    };
    for (const Case& c : cases) {
        RectTransform* root = MakeCanvas("Case");
        // A covers 100 to 300 on both axes and B covers 150 to 350. So (200, 200) lies in both,
        // (120, 120) in A alone and (50, 50) in neither.
        Node* a = Widget<Image>(root, "A", 100, 100, 200, 200)->GetNode();
        Node* b = Widget<Image>(root, "B", 150, 150, 200, 200)->GetNode();
        c.setup(root, a, b);
        RaycastResult hit = Events().Raycast(c.point);
        EXPECT_EQ(hit.IsValid() ? hit.node->Name() : std::string(), c.expected) << c.name;
        // The canvases must go before the next case, or their images would still be there to catch
        // its point. "Other" exists just in the cases that sort a second canvas.
        DestroyImmediate(root->GetNode());
        if (Node* other = FindNode("Other")) DestroyImmediate(other);
    }
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstHandlerAndBlockersStopThem) {
    auto* button = Widget<Button>(canvas, "Ok", 100, 100, 200, 100);
    button->GetNode()->AddComponent<Image>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The label covers the button, so it is what the point hits. It does not handle clicks itself,
    // and the event climbs to its parent, the button.
    Widget<Text>(&RectTransform::Of(*button->GetNode()), "Label", 0, 0, 200, 100)->SetText("OK");

    Events().Touch(0).Down({150, 150}).Up();
    EXPECT_EQ(clicks, 1) << "a tap on the label reaches the button it belongs to";

    // The shade is a sibling of the button, not a child. Bubbling from it leads to the canvas and
    // never passes the button, so the count stays at 1.
    Widget<Image>(canvas, "Shade", 0, 0, 1080, 1920);
    Events().Touch(0).Down({150, 150}).Up();
    EXPECT_EQ(clicks, 1) << "an image drawn over the button catches the tap";
}

TEST_F(EventSystemTest, TwoPointersAtOnceEachKeepTheirOwnWidget) {
    Recorded(canvas, "L", 0, 0, 500, 500);
    Recorded(canvas, "R", 580, 0, 500, 500);
    Events().Touch(0).Down({100, 100});
    Events().Touch(1).Down({700, 100});
    // The second pointer lifts first, which would expose press state shared between pointers: R
    // gets its up and click while L is still held, and L's own click still follows.
    Events().Touch(1).Up();
    Events().Touch(0).Up();
    EXPECT_EQ(calls, (Calls{"L.enter", "L.down", "R.enter#1", "R.down#1", "R.up#1", "R.click#1", "R.exit#1", "L.up",
                            "L.click", "L.exit"}));
}

TEST_F(EventSystemTest, DragBeginsAtTheThresholdAndStaysWithThePressedWidget) {
    Node* dragged = Recorded(canvas, "D", 100, 100, 200, 200);
    Recorded(canvas, "O", 500, 100, 200, 200);
    auto touch = Events().Touch(0);
    touch.Down({150, 150}).Move({159, 150});
    EXPECT_EQ(calls, (Calls{"D.enter", "D.down"})) << "9 pixels are below the 10-pixel threshold";
    // Moving to 160 makes 10 pixels from the press, which is enough to begin. The first delta is
    // 1, counted from the last position 159 and not from the press at 150; the next is 600 - 160 =
    // 440. Enter and exit follow the finger to O, while drag, up and end stay with D.
    touch.Move({160, 150}).Move({600, 150}).Up();
    EXPECT_EQ(calls, (Calls{"D.enter", "D.down", "D.begin", "D.drag", "D.exit", "O.enter", "D.drag", "D.up", "D.end",
                            "O.exit"}))
        << "the drag and the up stay with D, and a release over O is no click";
    const auto& drags = dragged->GetComponent<uitest::EventRecorder>()->drags;
    EXPECT_EQ(drags, (std::vector<Vector2>{{1, 0}, {440, 0}})) << "each drag carries its own pixel delta";
}

TEST_F(EventSystemTest, APressedChildGetsItsUpWhenItsParentBeginsDragging) {
    Node* list = Recorded(canvas, "List", 0, 0, 1080, 1000);
    // Row takes the press but no drag, so the 30-pixel move makes the list begin one. Row then
    // gets its up at once, between the list's begin and its first drag, and nothing more at the
    // real release. No click is sent.
    Widget<Image>(&RectTransform::Of(*list), "Row", 0, 0, 1080, 100)
        ->GetNode()
        ->AddComponent<uitest::PressRecorder>(&calls);
    Events().Touch(0).Down({100, 50}).Move({100, 80}).Up();
    EXPECT_EQ(calls, (Calls{"List.enter", "Row.down", "List.begin", "Row.up", "List.drag", "List.end", "List.exit"}));
}

TEST_F(EventSystemTest, WidgetDeactivatedWhileHeldGetsItsUpAndEndDrag) {
    Node* held = Recorded(canvas, "D", 100, 100, 200, 200);
    auto touch = Events().Touch(0);
    touch.Down({150, 150}).Move({180, 150});
    // The widget goes away in the middle of a drag. The up and the end it is owed come with the
    // next frame, so a widget that tracks its pressed state is not left held.
    held->SetActive(false);
    Frames(1);
    EXPECT_EQ(calls, (Calls{"D.enter", "D.down", "D.begin", "D.drag", "D.up", "D.end"}))
        << "owed at the start of the next frame, while the finger is still down";
    held->SetActive(true);
    // The finger is over the active widget again, but its press is already closed. The one event
    // still to come is the exit.
    touch.Move({190, 150}).Up();
    EXPECT_EQ(calls, (Calls{"D.enter", "D.down", "D.begin", "D.drag", "D.up", "D.end", "D.exit"}))
        << "the rest of that touch neither drags nor presses it again";
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveringPointer) {
    Node* panel = Recorded(canvas, "P", 0, 0, 400, 400);
    Recorded(&RectTransform::Of(*panel), "C", 0, 0, 100, 100);
    Recorded(canvas, "S", 500, 0, 100, 100);
    auto mouse = Events().Touch(5);
    // This pointer never goes down, so it yields enters and exits but no down, up or click.
    // Entering C also enters its parent P, child first. Moving to (300, 300) leaves C but is still
    // inside P, so P's exit waits until the pointer reaches S. The final up ends the hovering with
    // S's exit.
    mouse.Move({50, 50});
    mouse.Move({300, 300});
    mouse.Move({550, 50});
    mouse.Up();
    EXPECT_EQ(calls, (Calls{"C.enter#5", "P.enter#5", "C.exit#5", "P.exit#5", "S.enter#5", "S.exit#5"}));
}

TEST_F(EventSystemTest, ClickNodeTapsTheWidgetItselfWithoutHitTesting) {
    // The button has no image here and is covered by the shade, so a click that reaches it cannot
    // have come from hit testing. The returned flag tells whether something took the click; an
    // inactive button refuses it and the count stays at 1.
    auto* button = Widget<Button>(canvas, "Ok", 100, 100, 200, 100);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Widget<Image>(canvas, "Shade", 0, 0, 1080, 1920);

    EXPECT_TRUE(Events().ClickNode(button->GetNode()));
    EXPECT_EQ(clicks, 1) << "the shade over it does not matter";
    EXPECT_FALSE(Events().ClickNode(FindNode("Canvas/Shade"))) << "nothing there takes clicks";
    button->GetNode()->SetActive(false);
    EXPECT_FALSE(Events().ClickNode(button->GetNode()));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
