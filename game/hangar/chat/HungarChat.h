#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/core/server/SQLCommand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui {
class InputField;
class ScrollRect;
}  // namespace ui
}  // namespace engine

class AnimatedButton;
class HungarChatMessageController;

// The hangar's chat panel with the common and the clan channel. While it is active it polls the channel in view
// for lines newer than the last one held, and sends the player's lines; what it shows comes from HungarChatData.
class HungarChat : public engine::Component {
public:
    enum class ChatType : int32_t { Common = 0, Clan = 1 };

    HungarChat() = default;
    HungarChat(const HungarChat&);

    // A line is cut to this many UTF-16 units, as the server counts them.
    static constexpr size_t maxMessageLength = 250;
    // Seconds of real time between polls, and the longest wait after failed ones (each failure doubles it).
    static constexpr float checkInterval = 2.0f;
    static constexpr float maxCheckInterval = 32.0f;

    // ---- set in the template ----
    engine::Ref<HungarChatMessageController> messageController;
    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<engine::ui::ScrollRect> scrollrect;
    engine::Ref<engine::Node> tabsParent;
    engine::Ref<engine::Node> offlineMessage;

    // Run by the right bar once it has switched the panel on: the common channel, polled at once.
    void Show();
    void ChooseChat(int32_t index);
    void SendMessage();
    void CheckMessages();
    void RefreshMessages(int64_t id);

    ChatType chatType() const { return _run->chatType; }
    const std::vector<engine::Ref<AnimatedButton>>& tabs() const { return _run->tabs; }
    float currentInterval() const { return _run->interval; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetClanTabInteractable();
    // The store takes the lines whether or not the panel still lives; a clan poll answered after the player
    // changed clan is dropped.
    static void OnPollReply(engine::Ref<HungarChat> panel, ChatType type, const std::string& clan,
                            const SQLCommand::Columns& columns, const SQLCommand::Rows& rows);
    static bool CanTalk();

    struct Run {
        float checkTimer = 0.0f;
        float interval = checkInterval;
        std::vector<engine::Ref<AnimatedButton>> tabs;
        int32_t refreshScrollBar = 0;
        ChatType chatType = ChatType::Common;
        // A poll waits for its answer before the next goes, so a slow server never gathers a queue of polls.
        bool pollInFlight = false;
    };
    engine::RunTimeState<Run> _run;
};
