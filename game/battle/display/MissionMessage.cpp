#include "game/battle/display/MissionMessage.h"

#include "engine/core/Log.h"
#include "game/core/common/Timer.h"

namespace FightUI {

void MissionMessage::Show(const std::string& text, const std::string& secondText, float hideTimer) {
    if (_hideTimer) _hideTimer->Stop();
    _hideTimer.reset();
    _text = text;
    _secondText = secondText;
    _shown = true;
    engine::Log::Info("MissionMessage: " + text);
    if (_onShow) _onShow();
    if (hideTimer > 0.0f)
        _hideTimer = Timer::StartTimer(
            hideTimer, [] { Hide(); }, true);
}

void MissionMessage::Hide() {
    if (_hideTimer) _hideTimer->Stop();
    _hideTimer.reset();
    if (!_shown) return;
    _shown = false;
    // Copied, since the callback may set new ones.
    const std::function<void()> onHide = _onHide;
    if (onHide) onHide();
}

void MissionMessage::Clear() {
    if (_hideTimer) _hideTimer->Stop();
    _hideTimer.reset();
    _onShow = nullptr;
    _onHide = nullptr;
    _shown = false;
    _text.clear();
    _secondText.clear();
}

}  // namespace FightUI
