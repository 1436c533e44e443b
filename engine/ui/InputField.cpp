/*
 * Keeps the text as UTF-8 but edits it as code points: a change decodes it, alters the characters
 * and goes through Edit, which stores the result, moves the caret, refreshes the linked text
 * widget and raises the change event. Typing and editing keys work only between ActivateInputField
 * and DeactivateInputField, which set and clear the focus flag. Anchor and caret are character
 * indices kept within the text by SetSelection. For the pointer, Carets turns those indices into
 * screen positions and CharacterIndexAt goes the other way.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/text/CharacterClass.h"
#include "engine/text/TextMetrics.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextDrawer.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // DecodeUtf8 moves pos on itself, so the loop has no step of its own.
    for (size_t pos = 0; pos < text.size();)
        out.push_back(text::DecodeUtf8(text, pos));
    return out;
}

std::string Encode(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars)
        text::AppendUtf8(out, c);
    return out;
}

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The character as the content type lets it in at `at` of `chars`, or 0 when it does not.
char32_t Admit(InputField::ContentType type, const std::u32string& chars, size_t at, char32_t c) {
    using Type = InputField::ContentType;
    // Tested before the type, so Standard and Password refuse typed control and format characters
    // too.
    if (text::IsControlOrFormat(c)) return 0;
    switch (type) {
        case Type::Standard:
        case Type::Password:
            return c;
        case Type::IntegerNumber:
        case Type::DecimalNumber: {
            // No digit goes in front of a leading minus: typing 3 at the start of "-5" would give
            // "3-5".
            if (IsAsciiDigit(c)) return at == 0 && !chars.empty() && chars[0] == U'-' ? 0 : c;
            if (c == U'-') return at == 0 && (chars.empty() || chars[0] != U'-') ? c : 0;
            const bool point = type == Type::DecimalNumber && c == U'.';
            return point && chars.find(U'.') == std::u32string::npos ? c : 0;
        }
        case Type::Alphanumeric:
            return IsAsciiDigit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ? c : 0;
        case Type::Name: {
            // The case follows the place of insertion: "ann lee" typed into an empty field becomes
            // "Ann Lee". A blank is refused at the start and next to another blank.
            const bool wordStart = at == 0 || chars[at - 1] == U' ';
            if (c == U' ') return wordStart || (at < chars.size() && chars[at] == U' ') ? 0 : c;
            if (!text::IsLetter(c)) return 0;
            const std::string one = Encode(std::u32string_view(&c, 1));
            const std::u32string mapped = Decode(wordStart ? text::ToUpper(one) : text::ToLower(one));
            // Only one character can be returned, so a letter whose mapping has another length
            // goes in unchanged.
            return mapped.size() == 1 ? mapped[0] : c;
        }
    }
    return 0;
}

}  // namespace

InputField::InputField(const InputField& other) = default;

// Being selected is not enough: the field must also have been activated and still be enabled,
// otherwise nobody has the keyboard.
InputField* InputField::Focused() {
    EventSystem* events = EventSystem::Find();
    Node* selected = events ? events->CurrentSelected() : nullptr;
    if (!selected) return nullptr;
    auto* field = selected->GetComponent<InputField>();
    return field && field->IsFocused() && field->IsActiveAndEnabled() ? field : nullptr;
}

void InputField::SetTextComponent(Text* text) {
    // Null unlinks the widget. A widget linked earlier keeps the text and settings it was given.
    textComponent_.Reset(text);
    if (!text) return;
    // The field's text is shown as typed, on one line: the caret and the selection map onto it character by
    // character.
    text->SetSupportRichText(false);
    text->SetHorizontalOverflow(Text::HorizontalWrapMode::Overflow);
    Show();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    // Cutting counts as a change and is notified. With limit 4, "abcdef" and the caret at 6 become
    // "abcd" and 4, as Edit clamps the caret.
    if (characterLimit_ > 0 && Length() > characterLimit_)
        Edit(Decode(text_).substr(0, static_cast<size_t>(characterLimit_)), *caret_, true);
}

void InputField::SetContentType(ContentType type) {
    // Text already held is not filtered again by the new type; only its display is refreshed,
    // since the mask may come or go.
    contentType_ = type;
    Show();
}

int InputField::Length() const {
    // Counts code points, not bytes, by decoding the whole text on each call. Caret limits and the
    // character limit depend on this unit.
    return static_cast<int>(Decode(text_).size());
}

void InputField::Show() {
    Text* shown = textComponent_.Get();
    if (!shown) return;
    // One asterisk per character keeps the caret indices valid on the masked text.
    shown->SetText(contentType_ == ContentType::Password ? std::string(static_cast<size_t>(Length()), '*') : text_);
}

void InputField::Set(std::string text, bool notify) {
    // Text from code is cut to the limit but does not pass through Admit, so the content type does
    // not filter it.
    std::u32string chars = Decode(text);
    if (characterLimit_ > 0 && chars.size() > static_cast<size_t>(characterLimit_))
        chars.resize(static_cast<size_t>(characterLimit_));
    Edit(std::move(chars), *caret_, notify);
}

void InputField::Edit(std::u32string chars, int caret, bool notify) {
    std::string text = Encode(chars);
    const bool changed = text != text_;
    // The new text is stored before the selection is set, because SetSelection clamps to its
    // length. The caret moves even if the text is the same, as when "a" is typed over a selected
    // "a". The event comes last, so listeners find text, caret and display already updated.
    text_ = std::move(text);
    SetSelection(caret, caret);
    if (!changed) return;
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetSelection(int anchor, int caret) {
    const int length = Length();
    // The anchor may lie after the caret, when selecting leftwards, so users of the pair take the
    // minimum and maximum first.
    anchor_ = std::clamp(anchor, 0, length);
    caret_ = std::clamp(caret, 0, length);
}

std::string InputField::SelectedText() const {
    const int from = std::min(*anchor_, *caret_), to = std::max(*anchor_, *caret_);
    // A password is not handed out, as on every desktop.
    if (contentType_ == ContentType::Password) return {};
    return Encode(Decode(text_).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

void InputField::ActivateInputField() {
    // A disabled or non-interactable field ignores the call and leaves the present selection
    // alone.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Select();
    focused_ = true;
    const int length = Length();
    SetSelection(length, length);
}

void InputField::DeactivateInputField() {
    if (!*focused_) return;
    // Cleared before the event system's selection: should that call come back through OnDeselect,
    // the check above ends it and onEndEdit is raised once.
    focused_ = false;
    SetSelection(*caret_, *caret_);
    // The selection is dropped only while it is still this node, so a widget that has just taken
    // it keeps it.
    if (EventSystem* events = EventSystem::Find(); events && events->CurrentSelected() == GetNode())
        events->SetSelected(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::TypeText(std::string_view utf8) {
    if (!*focused_) return;
    std::u32string chars = Decode(text_);
    const int from = std::min(*anchor_, *caret_), to = std::max(*anchor_, *caret_);
    // The selection goes first, so its room counts towards the limit. With limit 5, "ell" selected
    // in "hello" and "abcd" typed, "ho" takes a, b and c, giving "habco" with the caret at 4.
    chars.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    size_t at = static_cast<size_t>(from);
    for (char32_t c : Decode(utf8)) {
        if (characterLimit_ > 0 && chars.size() >= static_cast<size_t>(characterLimit_)) break;
        // A refused character is skipped and the rest still go in: "1a2" typed into an empty
        // IntegerNumber field gives "12".
        if (const char32_t admitted = Admit(contentType_, chars, at, c)) chars.insert(at++, 1, admitted);
    }
    // Nothing typed over a selection still deletes it, as a typed character would have replaced it.
    Edit(std::move(chars), static_cast<int>(at), true);
}

void InputField::PressKey(EditKey key, bool shift) {
    if (!*focused_) return;
    const int length = Length();
    const int caret = *caret_;
    const int from = std::min(*anchor_, caret), to = std::max(*anchor_, caret);
    // Without Shift, Left and Right collapse a selection to its edge rather than step. With anchor
    // 2 and caret 5, Left goes to 2 and Right to 5, while Shift+Left keeps the anchor and puts the
    // caret at 4.
    auto moveTo = [&](int position, int collapsed) {
        if (shift)
            SetSelection(*anchor_, position);
        else
            SetSelection(from == to ? position : collapsed, from == to ? position : collapsed);
    };
    auto erase = [&](int start, int count) {
        std::u32string chars = Decode(text_);
        chars.erase(static_cast<size_t>(start), static_cast<size_t>(count));
        Edit(std::move(chars), start, true);
    };
    switch (key) {
        case EditKey::Backspace:
            if (from != to)
                erase(from, to - from);
            else if (caret > 0)
                erase(caret - 1, 1);
            break;
        case EditKey::Delete:
            if (from != to)
                erase(from, to - from);
            else if (caret < length)
                erase(caret, 1);
            break;
        case EditKey::Left:
            moveTo(std::max(0, caret - 1), from);
            break;
        case EditKey::Right:
            moveTo(std::min(length, caret + 1), to);
            break;
        case EditKey::Home:
            moveTo(0, 0);
            break;
        case EditKey::End:
            moveTo(length, length);
            break;
        case EditKey::SelectAll:
            SetSelection(0, length);
            break;
        case EditKey::Submit:
            // Submit listeners run while the field is still focused; onEndEdit follows from the
            // deactivation.
            onSubmit.Invoke(text_);
            DeactivateInputField();
            break;
    }
}

// ---- caret on the screen ----

InputField::CaretLine InputField::Carets() const {
    // Works on the text as shown, so a password is measured by its asterisks. A text of n
    // characters gives n + 1 positions, the first being the start of the line.
    CaretLine out;
    const Text* shown = textComponent_.Get();
    if (!shown) return out;
    const auto lines = TextDrawer::Layout(*shown);
    if (lines.empty()) return out;
    const TextDrawer::Line& line = lines.front();
    const float size = static_cast<float>(shown->FontSize());
    // Turns measures at the font size into pixels: with font size 20 drawn at 40, an advance of 10
    // becomes 20.
    const float scale = line.pixelSize / size;
    float x = line.pen.x;
    out.xs.push_back(x);
    for (char32_t c : Decode(shown->GetText())) {
        x += text::TextMetrics::Advance(c, size) * scale;
        out.xs.push_back(x);
    }
    out.height = text::TextMetrics::LineHeight(size) * scale;
    // The caret spans the line: from a fifth of it under the baseline up.
    out.footY = line.pen.y - out.height * 0.2f;
    return out;
}

int InputField::CharacterIndexAt(const Vector2& screenPoint) const {
    const CaretLine carets = Carets();
    // With nothing laid out to measure against, the end of the text is the answer.
    if (carets.xs.empty()) return Length();
    // Only x counts, and a tie goes to the left: with carets at 0, 10 and 20, a point at 5 gives 0
    // and one at 6 gives 1.
    int best = 0;
    for (int i = 1; i < static_cast<int>(carets.xs.size()); ++i)
        if (std::abs(carets.xs[static_cast<size_t>(i)] - screenPoint.x) <
            std::abs(carets.xs[static_cast<size_t>(best)] - screenPoint.x))
            best = i;
    return best;
}

// ---- pointer ----

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    // Focus and anchor are read before ActivateInputField, which sets the focus and collapses the
    // selection to the end of the text.
    const bool extend = *focused_ && EventSystem::Get().ShiftHeld();
    const int anchor = *anchor_;
    ActivateInputField();
    const int at = CharacterIndexAt(eventData.position);
    SetSelection(extend ? anchor : at, at);
}

void InputField::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Selecting follows the pointer from the first pixel.
    eventData.useDragThreshold = false;
}

void InputField::OnBeginDrag(PointerEventData& eventData) {
    OnDrag(eventData);
}

void InputField::OnDrag(PointerEventData& eventData) {
    // The anchor stays where the press put it, and the caret alone follows the pointer.
    if (*focused_) SetSelection(*anchor_, CharacterIndexAt(eventData.position));
}

}  // namespace engine::ui
