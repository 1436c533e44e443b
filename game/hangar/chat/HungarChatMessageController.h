#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/hangar/chat/HungarChatData.h"

#include <string>
#include <vector>

namespace engine::ui {
class RectTransform;
}

class HungarChatMessage;

// The chat's list of lines: pooled rows stacked downwards, each redrawn only when it shows another message; rows
// far outside the visible part are switched off while the list scrolls.
class HungarChatMessageController : public engine::Component {
public:
    HungarChatMessageController() = default;
    HungarChatMessageController(const HungarChatMessageController&);

    engine::Color timeColor = engine::Color::White();
    engine::Color nameColor = engine::Color::White();
    engine::Color playerNameColor = engine::Color::White();
    engine::Color textColor = engine::Color::White();
    engine::Color clanColor = engine::Color::White();
    engine::Color systemNameColor = engine::Color::White();

    void Show(const std::vector<HungarChatData::ChatMessage>& messages);
    // The scroll view's normalised position (y: 1 at the top, 0 at the end).
    void OnScroll(const engine::Vector2& position);

    // "#RRGGBB" of a colour, alpha left out.
    static std::string ColorHex(const engine::Color& color);
    // The sender's colour for a message type: the system's, another player's, the player's own or a clan mate's.
    const std::string& NameColorHex(int32_t type) const;

    const std::vector<engine::Ref<HungarChatMessage>>& messagesObjects() const { return _run->messagesObjects; }
    int32_t messagesCount() const { return _run->messagesCount; }

private:
    void Init();

    struct Run {
        std::string timeColorHex, nameColorHex, playerNameColorHex, textColorHex, clanColorHex, systemNameColorHex;
        std::vector<engine::Ref<HungarChatMessage>> messagesObjects;
        engine::Ref<engine::ui::RectTransform> messagesParentTransform;
        int32_t messagesCount = 0;
        float viewportHeight = 0.0f;
        bool initialized = false;
    };
    engine::RunTimeState<Run> _run;
};
