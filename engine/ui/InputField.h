#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Text;

// A one-line text the player types. Setting the text from code runs the change event with the new text and shows
// it in the linked text widget (unwrapped, without markup, masked for passwords).
// Editing: a tap focuses the field and puts the caret where it landed (with Shift held, the selection runs from the
// caret to there); dragging selects. While focused, typed text replaces the selection and goes in at the caret,
// filtered by the content type and cut at the character limit; the editing keys move the caret (Shift extends the
// selection) and delete. Enter submits and leaves; the back key, a tap elsewhere and deactivation leave. Caret and
// selection count characters (code points), never splitting one.
class InputField : public Selectable,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler {
public:
    // What the field takes: any character (Standard); digits with a leading minus (IntegerNumber), and one point
    // (DecimalNumber); ASCII letters and digits (Alphanumeric); letters and single blanks, each word capitalised
    // (Name); any character shown as asterisks (Password).
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password };
    enum class EditKey { Backspace, Delete, Left, Right, Home, End, Submit, SelectAll };

    InputField() = default;
    InputField(const InputField& other);

    WidgetEvent<std::string> onValueChanged;
    // Enter, with the text as it stands.
    WidgetEvent<std::string> onSubmit;
    // The field lost the focus (after a submit too).
    WidgetEvent<std::string> onEndEdit;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);

    // The most characters the field holds; 0 for no limit. Typing stops there; text set from code is cut to it.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);

    // The field that has the keyboard: the event system's selection when it is a focused input field.
    static InputField* Focused();
    bool IsFocused() const { return *focused_; }
    // Takes the keyboard with the caret at the end.
    void ActivateInputField();
    void DeactivateInputField();

    // Keyboard input while focused (ignored otherwise).
    void TypeText(std::string_view utf8);
    void PressKey(EditKey key, bool shift = false);
    std::string SelectedText() const;

    int CaretPosition() const { return *caret_; }
    int SelectionAnchor() const { return *anchor_; }
    // Both clamped to the text; the anchor is the fixed end of the selection.
    void SetSelection(int anchor, int caret);
    // The caret position nearest the screen point on the shown line.
    int CharacterIndexAt(const Vector2& screenPoint) const;
    // Where the carets stand on the screen, in pixels: the x of each position from 0 to the length, and the foot and
    // height they share. Empty without a text component.
    struct CaretLine {
        std::vector<float> xs;
        float footY = 0, height = 0;
    };
    CaretLine Carets() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnDeselect() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    void Edit(std::u32string chars, int caret, bool notify);
    void Show();
    int Length() const;

    std::string text_;
    Ref<Text> textComponent_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    RunTimeState<bool> focused_;
    RunTimeState<int> caret_;
    RunTimeState<int> anchor_;
};

}  // namespace engine::ui
