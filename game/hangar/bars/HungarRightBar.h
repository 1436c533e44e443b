#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>

class HungarChat;

// The hangar's right bar: the chat and clan buttons. Its state only decides what the chat button does; the bar
// itself does not move.
class HungarRightBar : public engine::Component {
public:
    enum class StateType : int32_t { Hide = 0, Show = 1, Chat = 2 };

    HungarRightBar() = default;
    HungarRightBar(const HungarRightBar&) = default;

    engine::Ref<HungarChat> chatWindow;

    void Init();
    void Show();
    void Hide();
    void InstantShow();
    void InstantHide();
    void ShowChat();
    void ShowHideChat();
    void ShowClan();

    StateType currentState() const { return _run->currentState; }
    bool initialized() const { return _run->initialized; }

private:
    struct Run {
        StateType currentState = StateType::Hide;
        bool initialized = false;
    };
    engine::RunTimeState<Run> _run;
};
