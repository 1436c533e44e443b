#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/hangar/chat/HungarChatData.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

// One line of the chat list: a rich-text label with the time, the sender's name and the text, each in its colour.
class HungarChatMessage : public engine::Component {
public:
    HungarChatMessage() = default;
    HungarChatMessage(const HungarChatMessage&);

    engine::Ref<engine::ui::Text> text;

    const std::optional<HungarChatData::ChatMessage>& Message() const { return _run->message; }
    float Height() const { return _run->height; }

    // Draws the message `position` units below the top of the list.
    void Show(const HungarChatData::ChatMessage& message, const std::string& timeColor, const std::string& nameColor,
              const std::string& textColor, float position);
    void Hide();
    // Shown only while it holds a message and lies near the visible part [min, max] of the list.
    void OnScroll(float min, float max);

    // The label's text for a message: what players typed goes in as it stands, never as markup, so a name or a
    // line cannot resize the chat or pass for a system line.
    static std::string LabelText(const HungarChatData::ChatMessage& message, const std::string& timeColor,
                                 const std::string& nameColor, const std::string& textColor);
    // The text shown exactly as it stands inside the game's own markup.
    static std::string Plain(std::string_view text);

private:
    struct Run {
        std::optional<HungarChatData::ChatMessage> message;
        float height = 0.0f;
        bool initialized = false;
        engine::Ref<engine::ui::RectTransform> rectTransform;
    };
    engine::RunTimeState<Run> _run;
};
