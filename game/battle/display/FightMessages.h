#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <deque>
#include <string>

namespace engine::ui {
class Text;
}

namespace FightUI {

// The one-line messages in the middle of the battle display, shown one after the other: each fades in over 0.2
// seconds, holds 1.4 and fades out over 0.3, on game time.
class FightMessages : public engine::Component {
public:
    FightMessages() = default;
    FightMessages(const FightMessages&) = default;

    // ---- set in the template ----
    engine::Ref<engine::ui::Text> TextField;

    // Queues a message; nothing before the display's message field exists.
    static void Show(const std::string& message);
    // Hides the message at once and drops the queue.
    static void Clear();

    // Once: takes the field's colour and hides it.
    void Init();
    size_t QueueCount() const { return _messages->size(); }

    void Awake() override { Init(); }
    void OnDestroy() override;

private:
    static FightMessages* Initialised();
    void Next();

    static inline engine::Ref<FightMessages> _instance;

    engine::RunTimeState<engine::Sequence> _messageSequence;
    engine::RunTimeState<std::deque<std::string>> _messages;
    engine::RunTimeState<bool> _initialized;
    engine::RunTimeState<engine::Color> _showTextColor;
    engine::RunTimeState<engine::Color> _hideTextColor;
};

}  // namespace FightUI
