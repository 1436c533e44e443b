#include "game/battle/display/FightUI.h"

#include "game/core/common/Timer.h"

ENGINE_REGISTER_COMPONENT(FightUI::FightUI)

namespace FightUI {

void WarningMessage::ShowStatic(const std::string& text, float seconds, std::function<void()> action) {
    Timer::Stop(_countdown);
    _shown = true;
    _text = text;
    _countdown = Timer::StartTimer(seconds, [action = std::move(action)] {
        _shown = false;
        if (action) action();
    });
}

void WarningMessage::HideStatic() {
    Timer::Stop(_countdown);
    _countdown.reset();
    _shown = false;
}

}  // namespace FightUI
