/*
 * Tests small widgets, each on a canvas of its own: a drop-down list, a progress bar and two text
 * fields that set their own width. The drop-down fixture builds the whole node tree and records
 * selections, openings and closings in a journal, which is compared in order. The progress bar is
 * driven by letting game time or real time pass. The text fields are checked right after a text is
 * set, with widths expressed through the advance of one letter.
 */
#include "InterfaceTest.h"

#include "engine/core/Time.h"
#include "engine/text/TextMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/interface/DropDown.h"
#include "game/interface/ProgressBar.h"
#include "game/interface/TextCompressionField.h"
#include "game/interface/TextFieldSize.h"

#include <string>
#include <vector>

namespace interfacetest {
namespace {

using Strings = std::vector<std::string>;

// Root > Panel > DropDown, which holds its label, a scroll view with a bar, and the list of five toggles.
class DropDownTest : public InterfaceTest {
protected:
    DropDownTest() {
        root = MakeCanvas()->GetNode();
        panel = Box(root, "Panel", {0, 0}, {800, 800})->GetNode();
        node = Box(panel, "DropDown", {0, 0}, {400, 80})->GetNode();
        // Kept inactive while the tree is built, so that the DropDown added below becomes active
        // only once its label and list are assigned.
        node->SetActive(false);
        label = Box(node, "Label", {0, 0}, {400, 80})->GetNode()->AddComponent<engine::ui::Text>();
        auto* view = Box(node, "View", {0, -200}, {400, 300})->GetNode()->AddComponent<engine::ui::ScrollRect>();
        bar = Box(view->GetNode(), "Bar", {190, 0}, {20, 300})->GetNode()->AddComponent<engine::ui::Scrollbar>();
        view->SetVerticalScrollbar(bar);
        scroll = Box(view->GetNode(), "List", {0, 0}, {400, 300})->GetNode();
        scroll->AddComponent<engine::ui::ToggleGroup>();
        for (int i = 0; i < 5; ++i) {
            // Places the items 60 apart from 120 down to -120, so five of them fill the list's
            // height of 300 exactly.
            auto* toggle = Box(scroll, "Item" + std::to_string(i), {0, 120.0f - 60.0f * i}, {400, 60})->GetNode();
            toggle->AddComponent<engine::ui::Image>();
            toggles.push_back(toggle->AddComponent<engine::ui::Toggle>());
            // The text covers most of its toggle; with its raycast target off it does not take the
            // pointer from it.
            Box(toggle, "Text", {0, 0}, {380, 50})
                ->GetNode()
                ->AddComponent<engine::ui::Text>()
                ->SetRaycastTarget(false);
        }
        dropDown = node->AddComponent<DropDown>();
        dropDown->MainText.Reset(label);
        dropDown->Scroll.Reset(scroll);
        scrollView = view;
        node->SetActive(true);
        // The listeners are added after the activation, so the journal starts with what the tests
        // themselves cause.
        dropDown->OnItemSelect.AddListener([this](int32_t i) { journal.push_back("select " + std::to_string(i)); });
        dropDown->OnScrollOpen.AddListener([this](DropDown*) { journal.push_back("open"); });
        dropDown->OnScrollClose.AddListener([this](DropDown*) { journal.push_back("close"); });
    }
    std::string ItemText(int i) const {
        return toggles[static_cast<size_t>(i)]->GetNode()->Find("Text")->GetComponent<engine::ui::Text>()->GetText();
    }
    // Reads the toggle's own flag, which stays true while the list around it is closed. A check
    // through the parents would report no item as shown here.
    bool ItemShown(int i) const { return toggles[static_cast<size_t>(i)]->GetNode()->ActiveSelf(); }

    engine::Node* root = nullptr;
    engine::Node* panel = nullptr;
    engine::Node* node = nullptr;
    engine::Node* scroll = nullptr;
    engine::ui::Text* label = nullptr;
    engine::ui::Scrollbar* bar = nullptr;
    engine::ui::ScrollRect* scrollView = nullptr;
    std::vector<engine::ui::Toggle*> toggles;
    DropDown* dropDown = nullptr;
    Strings journal;
};

TEST_F(DropDownTest, SetItemsFillsTheToggles) {
    EXPECT_FALSE(bar->GetNode()->ActiveSelf()) << "the bar shows only when asked to";
    // The fixture connected the bar to the view, so the drop-down itself has taken it off again.
    EXPECT_EQ(scrollView->VerticalScrollbar(), nullptr);

    dropDown->SetItems({"low", "medium", "high"}, 1);
    EXPECT_EQ(label->GetText(), "medium");
    EXPECT_EQ((Strings{ItemText(0), ItemText(1), ItemText(2)}), (Strings{"low", "medium", "high"}));
    EXPECT_TRUE(ItemShown(2));
    EXPECT_FALSE(ItemShown(3));
    EXPECT_FALSE(ItemShown(4));
    EXPECT_FALSE(scroll->ActiveSelf()) << "the list is closed";
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_TRUE(journal.empty()) << "filling reports no selection";

    // Six values meet five toggles, so "f" gets none. Index 4 is the last that has one, and that
    // toggle has to come back on after the shorter fill switched it off.
    dropDown->SetItems({"a", "b", "c", "d", "e", "f"}, 4);
    EXPECT_EQ(label->GetText(), "e");
    EXPECT_TRUE(ItemShown(4));
    EXPECT_TRUE(journal.empty()) << "not on a later fill either";
}

TEST_F(DropDownTest, ChoosingAnItemReportsItAndCloses) {
    dropDown->SetItems({"low", "medium", "high"}, 0);
    dropDown->Show();
    EXPECT_EQ(scroll->Parent(), root) << "the open list hangs under the drop-down's grandparent";
    ASSERT_TRUE(Events().ClickNode(toggles[2]->GetNode()));
    EXPECT_EQ(label->GetText(), "high");
    // The selection is reported before the list closes, so a listener for it still runs ahead of
    // the close event.
    EXPECT_EQ(journal, (Strings{"open", "select 2", "close"}));
    EXPECT_FALSE(scroll->ActiveSelf());
    EXPECT_EQ(scroll->Parent(), node);

    journal.clear();
    // The list now stays open after a choice and keeps its place outside the drop-down until Hide
    // puts it back.
    dropDown->HideOnSelect = false;
    dropDown->Show();
    Events().ClickNode(toggles[1]->GetNode());
    EXPECT_EQ(journal, (Strings{"open", "select 1"}));
    EXPECT_TRUE(scroll->ActiveSelf());
    dropDown->Hide();
    EXPECT_FALSE(scroll->ActiveSelf());
    EXPECT_EQ(scroll->Parent(), node);
    EXPECT_EQ(journal, (Strings{"open", "select 1"})) << "Hide raises nothing";
}

TEST_F(DropDownTest, CurrentOutsideTheShownItemsMarksNothing) {
    // A known text in the label shows whether the fill touched it: index 7 lies beyond the two
    // items, so it must stay.
    label->SetText("before");
    dropDown->SetItems({"a", "b"}, 7);
    EXPECT_EQ(label->GetText(), "before");
    EXPECT_TRUE(journal.empty());
}

class ProgressBarTest : public InterfaceTest {};

TEST_F(ProgressBarTest, FillMovesOverHalfASecondOfGameTime) {
    auto* image = MakeCanvas()->GetNode()->AddComponent<engine::ui::Image>();
    image->SetFillAmount(0.0f);
    auto* bar = image->GetNode()->AddComponent<ProgressBar>();
    // With an argument this starts a move towards the value; without one it returns the fill
    // reached so far. After 0.25 of the 0.5 seconds the move from 0 to 1 stands near 0.5.
    bar->fillAmount(1.0f);
    Rt().RunFor(0.25f);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f);
    Rt().RunFor(0.3f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);

    bar->fillAmount(0.0f);
    Rt().RunFor(0.25f);
    const float reached = bar->fillAmount();
    // Turns round about halfway down, near 0.5. A move that restarted from either end would be off
    // by about 0.5, ten times the tolerance.
    bar->fillAmount(1.0f);
    Frames(1);
    EXPECT_NEAR(bar->fillAmount(), reached, 0.05f) << "a new move starts from the fill reached";

    engine::Time::SetTimeScale(0.0f);
    const float frozen = bar->fillAmount();
    Rt().RunForReal(1.0f);
    EXPECT_EQ(bar->fillAmount(), frozen) << "it waits while game time stands still";
    // The time scale is global, so it is put back both for the rest of the move and for whatever
    // runs later. The 0.6 seconds that follow are longer than a whole move.
    engine::Time::SetTimeScale(1.0f);
    Rt().RunFor(0.6f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
}

class TextWidthTest : public InterfaceTest {
protected:
    // The width of a lower-case "a" at font size 20.
    static float A() { return engine::text::TextMetrics::Advance(U'a', 20.0f); }
    // The starting width of 10 differs from each expected width, so a field that sets nothing is
    // noticed.
    engine::ui::Text* MakeText() {
        auto* text =
            Box(MakeCanvas()->GetNode(), "Text", {0, 0}, {10, 40})->GetNode()->AddComponent<engine::ui::Text>();
        text->SetFontSize(20);
        return text;
    }
    static engine::Vector2 Size(engine::ui::Text* text) {
        return engine::ui::RectTransform::Find(*text->GetNode())->SizeDelta();
    }
};

// Only one limit is applied to a width. With the limits swapped to 300 and 100, four letters fall
// below the minimum and get 300, which is not cut to 100 afterwards; forty letters are above both
// and get 100. Applying both limits in turn would give the same result for both texts. The text
// itself is not shortened, and the height stays.
TEST_F(TextWidthTest, CompressionFieldHoldsItsWidthBetweenTheLimits) {
    struct Case {
        float min, max;
        int letters;
        float width;
    };
    const std::vector<Case> cases = {
        {100, 300, 4, 100}, {100, 300, 18, 18 * A()}, {100, 300, 40, 300}, {300, 100, 40, 100}, {300, 100, 4, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.letters) + " letters, " + std::to_string(c.min) + ".." + std::to_string(c.max));
        engine::ui::Text* text = MakeText();
        auto* field = text->GetNode()->AddComponent<TextCompressionField>();
        field->MinWidth = c.min;
        field->MaxWidth = c.max;
        field->text(std::string(static_cast<size_t>(c.letters), 'a'));
        EXPECT_EQ(field->text(), std::string(static_cast<size_t>(c.letters), 'a'));
        EXPECT_FLOAT_EQ(Size(text).x, c.width);
        EXPECT_FLOAT_EQ(Size(text).y, 40.0f);
    }
}

TEST_F(TextWidthTest, FieldSizeFollowsTheText) {
    engine::ui::Text* text = MakeText();
    auto* field = text->GetNode()->AddComponent<TextFieldSize>();
    // The same field takes both texts in turn, so the empty one has to shrink it from four letters
    // to zero; no minimum holds it open.
    for (const auto& [value, width] : std::vector<std::pair<std::string, float>>{{"aaaa", 4 * A()}, {"", 0}}) {
        field->text(value);
        EXPECT_EQ(field->text(), value);
        EXPECT_FLOAT_EQ(Size(text).x, width);
        EXPECT_FLOAT_EQ(Size(text).y, 40.0f);
    }
}

}  // namespace
}  // namespace interfacetest
