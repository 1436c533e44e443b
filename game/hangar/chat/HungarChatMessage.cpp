/*
 * Draws one chat line as rich text and places its row in the list. Show sets the label, measures
 * it and keeps the height, which OnScroll later uses to judge whether the row is near the view.
 * Hide drops the message, and OnScroll then keeps the row off until the next Show.
 */
#include "game/hangar/chat/HungarChatMessage.h"

#include "engine/core/Node.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ENGINE_REGISTER_COMPONENT(HungarChatMessage)

HungarChatMessage::HungarChatMessage(const HungarChatMessage&) = default;

std::string HungarChatMessage::Plain(std::string_view text) {
    // The markup's only way out of a plain run is its close tag: one inside the text is split after its "<",
    // which then stands as the last character of one plain run.
    static constexpr std::string_view kClose = "</noparse>";
    std::string out = "<noparse>";
    for (size_t at = 0;;) {
        const size_t close = text.find(kClose, at);
        if (close == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        // For "a", a close tag and "b", the first run holds "a<" and the second "/noparse>b", so
        // the reader sees the typed text unchanged.
        out.append(text.substr(at, close + 1 - at));
        out.append(kClose);
        out.append("<noparse>");
        // Resumes just past the "<", so each pass moves forward and the loop ends.
        at = close + 1;
    }
    out.append(kClose);
    return out;
}

std::string HungarChatMessage::LabelText(const HungarChatData::ChatMessage& message, const std::string& timeColor,
                                         const std::string& nameColor, const std::string& textColor) {
    return "<color=" + timeColor + ">" + engine::text::ToLower(message.Time.ToString("t")) +
           "</color> <color=" + nameColor + ">" + Plain(message.Name) + "</color>: <color=" + textColor + ">" +
           Plain(message.Message) + "</color>";
}

void HungarChatMessage::Show(const HungarChatData::ChatMessage& message, const std::string& timeColor,
                             const std::string& nameColor, const std::string& textColor, float position) {
    GetNode()->SetActive(true);
    _run->message = message;
    if (!_run->initialized) {
        _run->initialized = true;
        // A label set in the template wins; the lookup runs only on the first Show.
        if (!text) text.Reset(GetNode()->GetComponent<engine::ui::Text>());
        _run->rectTransform.Reset(&engine::ui::RectTransform::Of(*GetNode()));
    }
    if (!text || !_run->rectTransform) return;
    text->SetText(LabelText(message, timeColor, nameColor, textColor));
    // The height depends on the wrapped text, so it is read after SetText.
    _run->height = text->PreferredHeight();
    _run->rectTransform->SetSizeDelta({_run->rectTransform->SizeDelta().x, _run->height});
    // Half the height is added so that a row with a centred pivot has its top at position: height
    // 20 at position 10 gives y = -20, and the next row starts at 30.
    _run->rectTransform->SetAnchoredPosition({0.0f, -(_run->height / 2.0f + position)});
}

void HungarChatMessage::Hide() {
    _run->message.reset();
    GetNode()->SetActive(false);
}

void HungarChatMessage::OnScroll(float min, float max) {
    // The transform is found by the first Show, so a row not drawn yet has no place to test.
    if (!_run->rectTransform) {
        GetNode()->SetActive(false);
        return;
    }
    const float y = _run->rectTransform->AnchoredPosition().y;
    GetNode()->SetActive(_run->message.has_value() && min - _run->height < y && y < max + _run->height);
}
