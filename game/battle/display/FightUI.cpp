#include "game/battle/display/FightUI.h"

#include "game/core/common/Timer.h"
#include "game/interface/EasyHideAnimator.h"

ENGINE_REGISTER_COMPONENT(FightUI::FightUI)

namespace FightUI {

void FightUI::Init(::WorldController* /*worldController*/, engine::Node* /*cameraTransform*/) {}

void FightUI::PlayerReInit() {}

void FightUI::Hide() {}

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
