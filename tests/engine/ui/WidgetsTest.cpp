/*
 * Drives the interactive widgets as a player or game code would and checks the state they reach
 * and the callbacks they send. Input comes either from ClickNode, which names its target, or from
 * simulated touches at screen positions, which have to find the widget first. Listeners append to
 * local lists or counters, so the tests can check the order and number of reports as well as the
 * final value. Several tests also copy a widget to see which settings, references and listeners go
 * along.
 */
#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <functional>

using namespace engine;
using namespace engine::ui;

namespace {

// A component and not a plain variable, so that it is copied with the template and can be the
// target of a kept listener.
struct Counter : Component {
    int hits = 0;
    void Hit() { ++hits; }
};

class WidgetsTest : public uitest::UiTest {
protected:
    WidgetsTest() : canvas(MakeCanvas()) {}
    RectTransform* canvas;
};

// Two copies of one template are made and only the first is clicked, so a listener still bound to
// the template or to the other copy would show in the wrong counter.
TEST_F(WidgetsTest, ButtonListenersCanBeRemovedAndKeptOnesTravelWithCopies) {
    // Created apart from the template's tree, so copying the template does not duplicate it.
    auto* outside = Node::Create("Outside")->AddComponent<Counter>();
    int codeCalls = 0;
    Res().RegisterTemplate("Test/Panel", [&](Node& root) {
        RectTransform::Of(root);
        auto* counter = root.AddComponent<Counter>();
        auto* button = RectTransform::Create("Ok", &root)->GetNode()->AddComponent<Button>();
        // The three listeners cover a target inside the tree, a target outside it, and plain code.
        // Their different targets and amounts tell them apart after a single click.
        button->onClick.AddKeptListener(counter, &Counter::Hit);
        button->onClick.AddKeptListener(outside, [](Counter& c) { c.hits += 10; });
        button->onClick.AddListener([&] { ++codeCalls; });
    });
    Node* first = Res().Instantiate("Test/Panel", canvas->GetNode());
    Node* second = Res().Instantiate("Test/Panel", canvas->GetNode());
    ASSERT_TRUE(first && second);

    ASSERT_TRUE(Events().ClickNode(first->Find("Ok")));
    EXPECT_EQ(first->GetComponent<Counter>()->hits, 1) << "a kept target inside the copy is the copy's own";
    EXPECT_EQ(second->GetComponent<Counter>()->hits, 0);
    EXPECT_EQ(Res().LoadTemplate("Test/Panel")->GetComponent<Counter>()->hits, 0);
    EXPECT_EQ(outside->hits, 10) << "a kept target outside the copied tree stays the same object";
    EXPECT_EQ(codeCalls, 0) << "code listeners stay with the widget they were added to";

    Button* ok = first->Find("Ok")->GetComponent<Button>();
    // The removed listener would add 1 and the remaining one adds 100, so exactly 100 shows that
    // the id removed the right one.
    int id = ok->onClick.AddListener([&] { ++codeCalls; });
    ok->onClick.AddListener([&] { codeCalls += 100; });
    ok->onClick.RemoveListener(id);
    Events().ClickNode(ok->GetNode());
    EXPECT_EQ(codeCalls, 100);
    ok->onClick.RemoveAllListeners();
    Events().ClickNode(ok->GetNode());
    EXPECT_EQ(codeCalls, 100) << "all code listeners removed";
    // The first copy's button has been clicked three times by now, and its kept listener ran on
    // each click.
    EXPECT_EQ(first->GetComponent<Counter>()->hits, 3) << "kept listeners survive RemoveAllListeners";
}

TEST_F(WidgetsTest, NonInteractableButtonsIgnoreClicks) {
    struct Case {
        const char* name;
        // Runs after the panel and button are built and before the tap, so a case can change
        // either of them.
        std::function<void(Node* panel, Button* button)> setup;
        bool clicks;
    };
    const Case cases[] = {
        {"interactable", [](Node*, Button*) {}, true},
        {"own flag off", [](Node*, Button* b) { b->SetInteractable(false); }, false},
        {"a group above forbids it", [](Node* p, Button*) { p->AddComponent<CanvasGroup>()->SetInteractable(false); },
         false},
        {"a disabled group counts for nothing",
         [](Node* p, Button*) {
             // This group forbids interaction just as in the case before; only its being disabled
             // lets the click through.
             auto* g = p->AddComponent<CanvasGroup>();
             g->SetInteractable(false);
             g->SetEnabled(false);
         },
         true},
        {"a nearer group ignores the one above",
         [](Node* p, Button* b) {
             // The nearer group sits on the button's own node and, by ignoring its parents, cuts
             // off the panel's refusal.
             p->AddComponent<CanvasGroup>()->SetInteractable(false);
             b->GetNode()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         true},
    };
    for (const Case& c : cases) {
        RectTransform* panel = Box(canvas, "Panel", 0, 0, 500, 500);
        auto* button = Widget<Button>(panel, "Ok", 0, 0, 100, 100);
        // The tap below goes by screen position, and the image gives it something to hit.
        button->GetNode()->AddComponent<Image>();
        bool clicked = false;
        button->onClick.AddListener([&] { clicked = true; });
        c.setup(panel->GetNode(), button);
        Events().Touch(0).Down({50, 50}).Up();
        EXPECT_EQ(clicked, c.clicks) << c.name;
        // Removes the panel at once, since the next case puts its own at the same place and taps
        // the same point. It also ends the button before the local flag its listener refers to.
        DestroyImmediate(panel->GetNode());
    }
}

// The leaf has no group of its own, so its alpha comes from its ancestors alone: 0.5 × 0.4 = 0.2,
// then 0.4 once the inner group stops the walk upwards.
TEST_F(WidgetsTest, CanvasGroupAlphasMultiplyUntilOneIgnoresItsParents) {
    RectTransform* outer = Box(canvas, "Outer", 0, 0, 10, 10);
    RectTransform* inner = Box(outer, "Inner", 0, 0, 10, 10);
    RectTransform* leaf = Box(inner, "Leaf", 0, 0, 10, 10);
    outer->GetNode()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* innerGroup = inner->GetNode()->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(*leaf->GetNode()), 0.2f);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(*leaf->GetNode()), 0.4f);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOnUnlessAllOffIsAllowed) {
    RectTransform* panel = Box(canvas, "Tabs", 0, 0, 300, 100);
    auto* group = panel->GetNode()->AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* t = Widget<Toggle>(panel, "t" + std::to_string(i), 100.0f * static_cast<float>(i), 0, 100, 100);
        t->SetGroup(group);
        // The index is captured by value, because the loop variable is gone by the time a toggle
        // reports.
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + ":" + (on ? "on" : "off")); });
        toggles.push_back(t);
    }
    // The group picks its first toggle during a frame, not while the toggles are joining it.
    Frames(1);
    EXPECT_TRUE(toggles[0]->IsOn()) << "a group that forbids all-off starts with its first toggle on";

    // Drops whatever was reported during setup, so the next comparison sees the click alone.
    changes.clear();
    Events().ClickNode(toggles[1]->GetNode());
    // The order matters: the old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0:off", "1:on"}));
    changes.clear();
    Events().ClickNode(toggles[1]->GetNode());
    EXPECT_TRUE(toggles[1]->IsOn()) << "the last toggle on stays on";
    // A click on the only toggle that is on changes nothing, yet it is still reported once, as on.
    EXPECT_EQ(changes, (std::vector<std::string>{"1:on"}));

    group->SetAllowSwitchOff(true);
    Events().ClickNode(toggles[1]->GetNode());
    EXPECT_FALSE(group->AnyTogglesOn());

    toggles[2]->GetNode()->SetActive(false);
    EXPECT_EQ(group->Toggles().size(), 2u) << "an inactive toggle leaves the group's list";
}

// Toggles join a group as they enable: a copy of the group alone has none of the original's.
TEST_F(WidgetsTest, ACopiedToggleGroupStartsWithoutTheOriginalsToggles) {
    // The toggle created below is a sibling of the group and not its child, so copying the group's
    // node does not copy the toggle.
    auto* group = Box(canvas, "Group", 0, 0, 10, 10)->GetNode()->AddComponent<ToggleGroup>();
    group->SetAllowSwitchOff(true);
    auto* toggle = Widget<Toggle>(canvas, "t", 0, 0, 100, 100);
    toggle->SetGroup(group);
    toggle->SetIsOn(true);
    auto* copy = Instantiate(group->GetNode(), canvas->GetNode())->GetComponent<ToggleGroup>();
    EXPECT_TRUE(copy->Toggles().empty());
    // If the copy had taken over the original's list, this call would switch the original's toggle
    // off.
    copy->SetAllTogglesOff();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(copy->AllowSwitchOff()) << "settings are copied";
}

// The slider is 1000 pixels wide from x = 100 and runs from 0 to 10, so one step of its value is
// 100 pixels.
TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsThePointer) {
    auto* slider = Widget<Slider>(canvas, "Quality", 100, 100, 1000, 50);
    slider->GetNode()->AddComponent<Image>();
    RectTransform* fill = RectTransform::Create("Fill", slider->GetNode());
    slider->SetFillRect(fill);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->SetValue(3.6f);
    slider->SetValue(4.2f);
    slider->SetValue(-5.0f);
    slider->SetValueWithoutNotify(7.0f);
    // 3.6 rounds to 4 and is reported, 4.2 rounds to the same 4 and is not, -5 is clamped to 0 and
    // reported, and 7 is set silently.
    EXPECT_EQ(values, (std::vector<float>{4, 0})) << "only real changes are reported";
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.7f);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.7f) << "the fill reaches the value";

    values.clear();
    auto touch = Events().Touch(0);
    touch.Down({400, 120});
    touch.Move({640, 120});
    touch.Up();
    // The press at 400 gives (400 - 100) / 100 = 3; the move to 640 gives 5.4, which rounds to 5.
    EXPECT_EQ(values, (std::vector<float>{3, 5})) << "a press sets the value under it; a drag follows at once";

    slider->SetInteractable(false);
    // This press would set 9 if the slider still took input.
    Events().Touch(0).Down({1000, 120}).Up();
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);
}

TEST_F(WidgetsTest, InputFieldReportsEachChangeAndShowsIt) {
    auto* field = Widget<InputField>(canvas, "Name", 0, 0, 300, 60);
    auto* shown = Widget<Text>(&RectTransform::Of(*field->GetNode()), "Text", 0, 0, 300, 60);
    field->SetTextComponent(shown);
    std::vector<std::string> texts;
    field->onValueChanged.AddListener([&](std::string t) { texts.push_back(t); });
    field->SetText("Ann");
    field->SetText("Ann");
    field->SetTextWithoutNotify("Bob");
    // The second "Ann" equals the current text and the last change asks for no report, so one
    // entry remains although the shown text has moved on to "Bob".
    EXPECT_EQ(texts, (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(shown->GetText(), "Bob");
}

TEST_F(WidgetsTest, TextMarkupTakesNoRoom) {
    auto* text = Widget<Text>(canvas, "Label", 0, 0, 500, 100);
    text->SetText("Hello");
    float plain = text->PreferredWidth();
    EXPECT_GT(plain, 0.0f);
    text->SetText("<color=#ff0000>He</color><material=1>llo</material>");
    EXPECT_FLOAT_EQ(text->PreferredWidth(), plain);
    text->SetText("<b>He</b>llo");
    EXPECT_GT(text->PreferredWidth(), plain) << "bold is measured in bold";
    // Switching the flag alone has to change the measurement; the text is not set again.
    text->SetSupportRichText(false);
    EXPECT_GT(text->PreferredWidth(), plain) << "without rich text the tags are plain characters";
    EXPECT_EQ(Text::StripRichText("<x>a<size=3>b</size>"), "<x>ab") << "unknown tags stay";
}

class ScrollRectTest : public WidgetsTest {
protected:
    // A 200 × 200 view over a 600-high content that starts aligned with the view's top.
    ScrollRectTest() {
        // The content is stretched along the view's top edge with its pivot there, so an anchored
        // y of 0 lines up the tops, and scrolling down raises y to at most 600 - 200 = 400.
        scroll = Widget<ScrollRect>(canvas, "View", 100, 100, 200, 200);
        scroll->GetNode()->AddComponent<Image>();
        content = RectTransform::Create("Content", scroll->GetNode());
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 600});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->onValueChanged.AddListener([this](Vector2 v) { reported.push_back(v.y); });
        // Lets the scroll view go through one frame before a test starts; the first test below
        // relies on that frame reporting nothing.
        Frames(1);
    }
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<float> reported;
};

TEST_F(ScrollRectTest, NormalisedPositionRunsFromTheBottomEndToTheTopEnd) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    // 1 is the top end and 0 the bottom end, so this is a jump over the full 400 units. The
    // content moves at once, but the listener hears of it only after a frame.
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 400.0f, 1e-3f) << "the content's bottom meets the view's bottom";
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
    EXPECT_TRUE(reported.empty()) << "reported in the next frame's late update";
    Frames(1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0], 0.0f, 1e-5f);
}

TEST_F(ScrollRectTest, DragMovesTheContentThenInertiaCarriesItOnInRealTime) {
    auto touch = Events().Touch(0);
    // The first move of 10 begins the drag and does not count, so the content moves by 260 - 160 =
    // 100 and not by 110.
    touch.Down({200, 150}).Move({200, 160}).Move({200, 260});
    EXPECT_NEAR(content->AnchoredPosition().y, 100.0f, 1e-3f) << "moved by the pointer since the drag began";
    Frames(1);
    ASSERT_FALSE(reported.empty());
    // 100 of the 400 scrollable units are used up: 1 - 100 / 400 = 0.75.
    EXPECT_NEAR(reported.back(), 0.75f, 1e-4f);
    touch.Up();

    Time::SetTimeScale(0.0f);
    Frames(10);
    // The drag alone left the content at 100, so a value beyond 110 can come only from the glide
    // after the release.
    EXPECT_GT(content->AnchoredPosition().y, 110.0f) << "a flick glides on while game time stands still";
    EXPECT_GT(scroll->Velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentPulledPastItsEndSpringsBack) {
    auto touch = Events().Touch(0);
    touch.Down({200, 150}).Move({200, 140}).Move({200, 40});
    // Pulled 100 down past the top: it follows by the rubber-band share (1 - 1 / (100 × 0.55 / 200 + 1)) × 200.
    EXPECT_NEAR(content->AnchoredPosition().y, -43.137f, 1e-2f);
    touch.Up();
    // Runs on real time, and the half unit allowed below leaves room for a spring that has not
    // quite settled.
    Rt().RunForReal(2.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

// A view copied while it glides must neither glide on nor report to the listeners code added to the original.
TEST_F(ScrollRectTest, ACopyHasTheSettingsButNotTheMotionNorTheCodesListeners) {
    // The elastic test above pulls past the end without setting a movement type, so Clamped is a
    // change from the default and shows that the setting was copied.
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetDecelerationRate(0.5f);
    auto touch = Events().Touch(0);
    touch.Down({200, 150}).Move({200, 160}).Move({200, 260});
    Frames(1);
    touch.Up();
    // The original has to be moving here, or the copy's zero velocity would prove nothing.
    ASSERT_GT(scroll->Velocity().y, 0.0f);
    const size_t reportedBefore = reported.size();

    auto* copy = Instantiate(scroll->GetNode(), canvas->GetNode())->GetComponent<ScrollRect>();
    EXPECT_EQ(copy->Velocity(), Vector2(0, 0));
    EXPECT_EQ(copy->GetMovementType(), ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(copy->DecelerationRate(), 0.5f);
    EXPECT_FALSE(copy->Horizontal());
    ASSERT_NE(copy->Content(), nullptr);
    // The reference to the content has to point into the copied tree, or both views would move the
    // same node.
    EXPECT_NE(copy->Content(), content) << "the copy scrolls its own content";
    const float copyStart = copy->Content()->AnchoredPosition().y;

    // Stops the original, so that its own glide adds no reports and a longer list could only be
    // the copy's doing.
    scroll->StopMovement();
    Frames(5);
    EXPECT_FLOAT_EQ(copy->Content()->AnchoredPosition().y, copyStart) << "the copy was never flicked";
    // Really moves the copy, so that it has a change to report in the next frame.
    copy->SetVerticalNormalizedPosition(0.0f);
    Frames(1);
    EXPECT_EQ(reported.size(), reportedBefore) << "the copy reports to no listener of the original";
}

}  // namespace
