/*
 * Checks a text field from typing to drawn pixels: editing rules, focus, pointer selection, events
 * and the caret. The editing rules run from a table in which each row gives a starting state, a
 * list of keystrokes and the state expected afterwards. The other tests drive one field through
 * taps, calls and node changes. Keyboard input counts only while the field has focus, so tests
 * activate or tap it before typing. Positions and limits count characters, not bytes.
 */
#include "UiTestSupport.h"

#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>
#include <variant>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

using Type = InputField::ContentType;
using Key = InputField::EditKey;

struct Typed {
    std::string text;
};
struct Pressed {
    Key key;
    bool shift = false;
};
using Action = std::variant<Typed, Pressed>;

struct EditCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold just
    // letters and digits.
    const char* name;
    std::string start;
    // The selection runs between the two, in either order, and equal values mean a bare caret.
    // With anchor 4 and caret 1 in "Annie", Backspace removes "nni" and leaves "Ae" with both at
    // 1.
    int anchor, caret;  // before the actions
    Type type;
    // 0 means no limit. Otherwise the selection is taken out before the room is counted: "abcde"
    // with 1 to 4 selected keeps 2 characters, so a limit of 5 lets in "XYZ" and drops the W.
    int limit;
    // Played in order on the same field, so a later action sees the caret the earlier one left.
    // For example, "-" typed at 0 before "12" moves the caret to 1, where a second "-" is refused.
    std::vector<Action> actions;
    // Equal to start where the actions must change nothing, and then no change event may be
    // reported either.
    std::string text;
    int endAnchor, endCaret;
};

// Positions count characters: "Жук" is three long.
const EditCase kEdits[] = {
    {"TypingGoesInAtTheCaret", "Ann", 1, 1, Type::Standard, 0, {Typed{"xy"}}, "Axynn", 3, 3},
    {"TypingReplacesTheSelection", "Ann", 0, 2, Type::Standard, 0, {Typed{"B"}}, "Bn", 1, 1},
    {"TypingStopsAtTheLimit", "Ann", 3, 3, Type::Standard, 5, {Typed{"abcdef"}}, "Annab", 5, 5},
    {"TheLimitCountsCharactersNotBytes", "Жу", 2, 2, Type::Standard, 3, {Typed{"кки"}}, "Жук", 3, 3},
    {"ASelectionFreesRoomUnderTheLimit", "abcde", 1, 4, Type::Standard, 5, {Typed{"XYZW"}}, "aXYZe", 4, 4},
    {"ControlCharactersAreNotTyped", "", 0, 0, Type::Standard, 0, {Typed{"a\nb\tc\u200b"}}, "abc", 3, 3},
    {"BackspaceDeletesBeforeTheCaret", "Жук", 2, 2, Type::Standard, 0, {Pressed{Key::Backspace}}, "Жк", 1, 1},
    {"BackspaceAtTheStartDoesNothing", "Ann", 0, 0, Type::Standard, 0, {Pressed{Key::Backspace}}, "Ann", 0, 0},
    {"BackspaceDeletesTheSelection", "Annie", 4, 1, Type::Standard, 0, {Pressed{Key::Backspace}}, "Ae", 1, 1},
    {"DeleteDeletesAfterTheCaret", "Ann", 1, 1, Type::Standard, 0, {Pressed{Key::Delete}}, "An", 1, 1},
    {"DeleteAtTheEndDoesNothing", "Ann", 3, 3, Type::Standard, 0, {Pressed{Key::Delete}}, "Ann", 3, 3},
    {"ArrowsMoveAndStopAtTheEnds",
     "Ann",
     1,
     1,
     Type::Standard,
     0,
     {Pressed{Key::Left}, Pressed{Key::Left}, Pressed{Key::Right}},
     "Ann",
     1,
     1},
    {"ShiftArrowsExtendTheSelection",
     "Annie",
     1,
     1,
     Type::Standard,
     0,
     {Pressed{Key::Right, true}, Pressed{Key::Right, true}},
     "Annie",
     1,
     3},
    {"AnArrowCollapsesASelectionToItsSide", "Annie", 1, 4, Type::Standard, 0, {Pressed{Key::Left}}, "Annie", 1, 1},
    {"HomeAndEnd",
     "Annie",
     2,
     2,
     Type::Standard,
     0,
     {Pressed{Key::Home}, Typed{"<"}, Pressed{Key::End}, Typed{">"}},
     "<Annie>",
     7,
     7},
    {"ShiftHomeSelectsToTheStart", "Annie", 3, 3, Type::Standard, 0, {Pressed{Key::Home, true}}, "Annie", 3, 0},
    {"SelectAll", "Annie", 2, 2, Type::Standard, 0, {Pressed{Key::SelectAll}, Typed{"Bo"}}, "Bo", 2, 2},
    {"IntegerTakesDigitsAndALeadingMinus", "", 0, 0, Type::IntegerNumber, 0, {Typed{"1-2a.3"}}, "123", 3, 3},
    {"IntegerMinusOnlyFirst", "12", 0, 0, Type::IntegerNumber, 0, {Typed{"-"}, Typed{"-"}}, "-12", 1, 1},
    {"IntegerNoDigitBeforeTheMinus", "-12", 0, 0, Type::IntegerNumber, 0, {Typed{"5-"}}, "-12", 0, 0},
    {"DecimalTakesOnePoint", "", 0, 0, Type::DecimalNumber, 0, {Typed{"-1.5.2"}}, "-1.52", 5, 5},
    {"AlphanumericIsAsciiOnly", "", 0, 0, Type::Alphanumeric, 0, {Typed{"Ab 1_Ж!"}}, "Ab1", 3, 3},
    {"NameCapitalisesWordsAndKeepsSingleBlanks",
     "",
     0,
     0,
     Type::Name,
     0,
     {Typed{" anN  bOB7 жук"}},
     "Ann Bob Жук",
     11,
     11},
    {"PasswordTakesAnything", "", 0, 0, Type::Password, 0, {Typed{"a b!"}}, "a b!", 4, 4},
};

class InputFieldTest : public uitest::UiTest {
protected:
    InputFieldTest() : canvas(MakeCanvas()) {
        field = Widget<InputField>(canvas, "Field", 100, 100, 600, 80);
        // The image gives the field a surface that catches touches, and its colour is the
        // background the drawing test reads.
        field->GetNode()->AddComponent<Image>();
        shown = Widget<Text>(&RectTransform::Of(*field->GetNode()), "Text", 0, 0, 600, 80);
        shown->SetFontSize(40);
        // From here the field writes its text, or the mask of a password, into this label, which
        // is why tests compare both.
        field->SetTextComponent(shown);
    }
    RectTransform* canvas;
    InputField* field;
    Text* shown;
};

// Joins the ready-made field of the fixture with one table row per test, so each row starts on a
// fresh field.
class InputFieldEditTest : public InputFieldTest, public testing::WithParamInterface<EditCase> {};

TEST_P(InputFieldEditTest, KeysAndTypingChangeTextCaretAndSelection) {
    const EditCase& c = GetParam();
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    field->SetText(c.start);
    field->ActivateInputField();
    // Keys need the focus, so activation comes first. The selection is set after it, so that the
    // actions start from exactly the row's positions.
    field->SetSelection(c.anchor, c.caret);
    std::vector<std::string> changes;
    // Added after the starting text is set, so the list holds nothing but changes made by the
    // actions.
    field->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    for (const Action& action : c.actions) {
        if (auto* typed = std::get_if<Typed>(&action)) field->TypeText(typed->text);
        if (auto* pressed = std::get_if<Pressed>(&action)) field->PressKey(pressed->key, pressed->shift);
    }
    EXPECT_EQ(field->GetText(), c.text);
    EXPECT_EQ(field->SelectionAnchor(), c.endAnchor);
    EXPECT_EQ(field->CaretPosition(), c.endCaret);
    // Just the last report is compared, because how many come for one typed string is left open.
    // With unchanged text the list must be empty.
    const std::vector<std::string> expected = c.text == c.start ? std::vector<std::string>{} : std::vector{c.text};
    EXPECT_EQ(changes.empty() ? changes : std::vector{changes.back()}, expected) << "the last change reports the text";
    // The mask has one asterisk per character, while size() counts bytes. The two agree for ASCII,
    // so a password row in the table must stay ASCII.
    EXPECT_EQ(shown->GetText(), c.type == Type::Password ? std::string(c.text.size(), '*') : c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputFieldEditTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, OnlyTheFocusedFieldTakesKeysAndTextSetFromCodeIsCutToTheLimit) {
    field->TypeText("x");
    field->PressKey(Key::Backspace);
    EXPECT_EQ(field->GetText(), "") << "an unfocused field ignores the keyboard";
    EXPECT_EQ(InputField::Focused(), nullptr);

    field->SetCharacterLimit(4);
    // Setting text from code needs no focus, unlike typing, but it obeys the limit: five
    // characters become four.
    field->SetText("Жучок");
    EXPECT_EQ(field->GetText(), "Жучо");
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "Жу") << "a lower limit cuts what stands";
    EXPECT_EQ(field->SelectedText(), "");
}

TEST_F(InputFieldTest, ATapFocusesAtTheCaretDraggingSelectsAndATapElsewhereLeaves) {
    auto* other = Widget<Button>(canvas, "Other", 100, 600, 200, 80);
    other->GetNode()->AddComponent<Image>();
    field->SetText("Annie");
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });

    const InputField::CaretLine carets = field->Carets();
    // There is one caret place before each character and one after the last, so five characters
    // give six.
    ASSERT_EQ(carets.xs.size(), 6u);
    const float y = RectTransform::Of(*field->GetNode()).ScreenCenter().y;
    // Just right of the middle between the second and third characters lands between them.
    const float between = (carets.xs[1] + carets.xs[2]) * 0.5f + 1.0f;
    EXPECT_LT(carets.xs[0], carets.xs[5]);
    // The edges of the second character are xs[1] and xs[2]. A point one pixel right of its middle
    // is nearer to xs[2], so the caret goes to 2.
    Events().Touch(0).Down({between, y}).Up();
    EXPECT_EQ(InputField::Focused(), field);
    EXPECT_EQ(field->CaretPosition(), 2);
    EXPECT_EQ(field->SelectionAnchor(), 2);

    // The press sets the anchor at 1 and the drag moves the caret to the place nearest the finger,
    // 4. Characters 1 to 3 of "Annie", counted from 0, are "nni".
    Events().Touch(0).Down({carets.xs[1], y}).Move({carets.xs[4] + 2.0f, y}).Up();
    EXPECT_EQ(field->SelectionAnchor(), 1);
    EXPECT_EQ(field->CaretPosition(), 4);
    EXPECT_EQ(field->SelectedText(), "nni");

    Events().SetShiftHeld(true);
    Events().Touch(0).Down({carets.xs[0] + 1.0f, y}).Up();
    // Shift must be released here, or the next tap would still count as one that extends the
    // selection.
    Events().SetShiftHeld(false);
    EXPECT_EQ(field->SelectionAnchor(), 1) << "a tap with Shift moves only the caret";
    EXPECT_EQ(field->CaretPosition(), 0);

    Events().Touch(0).Down(other->GetNode()->GetComponent<Image>()->GetRectTransform().ScreenCenter()).Up();
    EXPECT_EQ(InputField::Focused(), nullptr);
    // Exactly one entry: the earlier taps on the field itself did not end the edit. The event
    // comes even though the text was never changed.
    EXPECT_EQ(ended, std::vector<std::string>{"Annie"});
    field->TypeText("x");
    EXPECT_EQ(field->GetText(), "Annie");
}

TEST_F(InputFieldTest, EnterSubmitsAndLeavesAndDeactivatingTheNodeLeavesToo) {
    std::vector<std::string> log;
    field->onSubmit.AddListener([&](std::string t) { log.push_back("submit " + t); });
    field->onEndEdit.AddListener([&](std::string t) { log.push_back("end " + t); });
    field->ActivateInputField();
    field->TypeText("Bo");
    field->PressKey(Key::Submit);
    // Submit is reported before the end of the edit, and both carry the final text.
    EXPECT_EQ(log, (std::vector<std::string>{"submit Bo", "end Bo"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Events().CurrentSelected(), nullptr);

    field->ActivateInputField();
    field->GetNode()->SetActive(false);
    EXPECT_EQ(log.back(), "end Bo");
    // Deactivating adds one "end" and no "submit", which makes three entries with the two before.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(InputField::Focused(), nullptr);

    field->GetNode()->SetActive(true);
    field->SetInteractable(false);
    field->ActivateInputField();
    EXPECT_EQ(InputField::Focused(), nullptr) << "a field that is not interactable takes no focus";
}

TEST_F(InputFieldTest, TheShownTextIsOneUnmarkedLineAndAPasswordIsMasked) {
    EXPECT_FALSE(shown->SupportRichText());
    EXPECT_EQ(shown->HorizontalOverflow(), Text::HorizontalWrapMode::Overflow);
    field->SetText("<b>Ж</b>");
    // Tags have to be shown as typed. Read as markup they would vanish from the line, and caret
    // places would no longer match the characters.
    EXPECT_EQ(shown->VisibleText(), "<b>Ж</b>");
    field->SetContentType(Type::Password);
    // Eight asterisks for eight characters, although Ж takes two bytes in UTF-8.
    EXPECT_EQ(shown->GetText(), "********");
    field->ActivateInputField();
    field->PressKey(Key::SelectAll);
    EXPECT_EQ(field->SelectedText(), "") << "a password is never copied out";
}

TEST_F(InputFieldTest, TheCaretIsDrawnWhereItStandsAndASelectionUnderTheText) {
    field->GetNode()->GetComponent<Image>()->SetColor({0, 0, 0, 1});
    shown->SetColor({1, 1, 1, 1});
    field->SetText("Ann");
    field->ActivateInputField();
    field->SetSelection(2, 2);
    const InputField::CaretLine carets = field->Carets();
    // Halfway up the caret, so that the sampled pixels lie within its height.
    const int y = static_cast<int>(carets.footY + carets.height * 0.5f);
    // Just left of the caret's column, between the characters, lies the field's black; the caret is white.
    auto at = [&](float x) { return ScreenCapture::ReadScreen().Get(static_cast<int>(std::round(x)), y); };
    EXPECT_EQ(at(carets.xs[2]), (Color32{255, 255, 255, 255})) << "the caret at 2";
    EXPECT_EQ(at(carets.xs[3] + 2), (Color32{0, 0, 0, 255})) << "nothing after the text";
    field->SetSelection(3, 3);
    EXPECT_EQ(at(carets.xs[3]), (Color32{255, 255, 255, 255})) << "the caret at the end";

    field->SetSelection(0, 3);
    // One pixel left of the text's end lies inside the selection. After the field loses focus the
    // same pixel is black, so the blue came from the highlight and not from a letter.
    const Color32 selected = at(carets.xs[3] - 1);
    EXPECT_GT(selected.b, 150) << "light blue under the selection";
    EXPECT_LT(selected.r, selected.b);
    field->DeactivateInputField();
    EXPECT_EQ(at(carets.xs[3] - 1), (Color32{0, 0, 0, 255})) << "no caret or selection when not focused";
}

}  // namespace
