#include "game/battle/display/TopPanel.h"

#include "game/core/common/Timer.h"

ENGINE_REGISTER_COMPONENT(TopPanel)

void TopPanel::StartTimer(float /*seconds*/, std::function<void()> /*onEnd*/) {}

float TopPanel::TimeLeft() {
    return 0.0f;
}

void TopPanel::ShowBattleStart() {}

void TopPanel::HideTimer() {}
