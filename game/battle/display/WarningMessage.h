#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <functional>
#include <string>

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace FightUI {

// The boxed battle warning with a blinking title, optionally with a minutes:seconds countdown whose end runs an
// action (the border zone's). Created on first use under the display's parent.
class WarningMessage : public engine::Component {
public:
    WarningMessage() = default;
    WarningMessage(const WarningMessage&) = default;

    // ---- set in the template ----
    engine::Ref<engine::ui::CanvasGroup> window;
    engine::Ref<engine::ui::CanvasGroup> warningHead;
    engine::Ref<engine::ui::Text> message;

    static inline engine::Ref<WarningMessage> instance;

    // Shows the message; with `time` above 0 it hides by itself after that many seconds of real time.
    static void ShowStatic(const std::string& message, float time);
    // Shows the message over a countdown of `timer` seconds of game time that ends by calling `onTimerEnd`, then
    // hiding. A later show or hide stops the countdown without calling it.
    static void ShowStatic(const std::string& message, float timer, std::function<void()> onTimerEnd);
    // Fades the warning out over 0.2 seconds of real time.
    static void HideStatic();
    // True from a show until the next hide.
    static bool IsShown();

    void Show(const std::string& text, float time);
    void Show(const std::string& text, float timer, std::function<void()> onTimerEnd);
    void Hide();

    // The message with the seconds left under it, rounded once to whole seconds: 45 reads "0:45".
    static std::string CountdownText(const std::string& text, float seconds);

    void Awake() override;
    void OnDestroy() override;

private:
    // The live warning, created from its template when there is none.
    static WarningMessage* Instance();
    void ShowWindow();
    void KillTweens();

    engine::RunTimeState<engine::Tween> headWaveTween;
    engine::RunTimeState<engine::Tween> showTween;
    engine::RunTimeState<engine::Tween> closeTween;
    engine::RunTimeState<float> _countdown;
    engine::RunTimeState<bool> _shown;
};

}  // namespace FightUI
