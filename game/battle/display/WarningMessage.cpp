/*
 * Shows one shared warning box and owns the tweens that fade, blink and time it. The static calls
 * go through one instance, which showing creates on demand and hiding does not. Both ways of
 * showing share the same opening step, then differ in the closing tween: a plain delay or a
 * countdown that rewrites the text. Hiding kills that closing tween, so a pending countdown ends
 * without its action.
 */
#include "game/battle/display/WarningMessage.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/battle/display/FightUI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

ENGINE_REGISTER_COMPONENT(FightUI::WarningMessage)

namespace FightUI {

namespace {

constexpr const char* kTemplate = "Prefab/Game/FightUI/WarningMessage";
constexpr float kFadeSeconds = 0.2f;
constexpr float kHeadWaveAlpha = 0.5f;
constexpr float kHeadWaveSeconds = 2.0f;

}  // namespace

void WarningMessage::Awake() {
    // A further copy leaves the first one registered and does not hide itself.
    if (instance) return;
    instance = this;
    Hide();
}

void WarningMessage::OnDestroy() {
    // A copy that never became the instance must not unregister the live one.
    if (instance.Get() == this) instance = nullptr;
}

WarningMessage* WarningMessage::Instance() {
    if (instance) return instance.Get();
    engine::Node* node = engine::Resources::Get().Instantiate(kTemplate, FightUI::MainTransform());
    auto* created = node ? node->GetComponentInChildren<WarningMessage>(true) : nullptr;
    // A template that starts inactive has not woken its warning yet.
    if (created && !instance) {
        instance = created;
        created->Hide();
    }
    return instance.Get();
}

void WarningMessage::ShowStatic(const std::string& text, float time) {
    if (WarningMessage* warning = Instance()) warning->Show(text, time);
}

void WarningMessage::ShowStatic(const std::string& text, float timer, std::function<void()> onTimerEnd) {
    if (WarningMessage* warning = Instance()) warning->Show(text, timer, std::move(onTimerEnd));
}

void WarningMessage::HideStatic() {
    // Without a warning there is nothing to fade or cancel.
    if (instance) instance->Hide();
}

bool WarningMessage::IsShown() {
    return instance && *instance->_shown;
}

std::string WarningMessage::CountdownText(const std::string& text, float seconds) {
    // Rounding before the split keeps minutes and seconds in agreement: 59.6 becomes 60 and reads
    // "1:00", where rounding the seconds alone could give "0:60". Negative input counts as 0.
    const auto whole = static_cast<int32_t>(std::lround(std::max(seconds, 0.0f)));
    return text + "\n" + engine::text::FormatNumber(whole / 60, "##0") + ":" +
           engine::text::FormatNumber(whole % 60, "#00");
}

void WarningMessage::KillTweens() {
    headWaveTween->Kill();
    showTween->Kill();
    closeTween->Kill();
}

void WarningMessage::ShowWindow() {
    // This also stops a fade-out still in progress, whose completion would switch the node off
    // under the new message, and an earlier show's timer, which would close it too soon.
    KillTweens();
    if (window) window->SetAlpha(0.0f);
    if (warningHead) warningHead->SetAlpha(1.0f);
    GetNode()->SetActive(true);
    _shown = true;
    *showTween = engine::UiTweens::Fade(window.Get(), 1.0f, kFadeSeconds);
    *headWaveTween = engine::UiTweens::Fade(warningHead.Get(), kHeadWaveAlpha, kHeadWaveSeconds)
                         .SetLoops(-1, engine::LoopType::Yoyo);
}

void WarningMessage::Show(const std::string& text, float time) {
    if (message) message->SetText(text);
    ShowWindow();
    // With 0 or less no timer is made, and the warning stays until something hides or replaces it.
    if (time > 0.0f)
        *closeTween = engine::Tweens::DelayedCall(
            engine::Ref<engine::Object>(this), time, [this] { Hide(); }, true);
}

void WarningMessage::Show(const std::string& text, float timer, std::function<void()> onTimerEnd) {
    if (message) message->SetText(CountdownText(text, timer));
    ShowWindow();
    // Set before the tween is built, because the tween's getter reads this field as its starting
    // value.
    _countdown = timer;
    // Linear, so that the seconds on screen are the seconds left.
    *closeTween = engine::Tweens::To<float>(
                      engine::Ref<engine::Object>(this), [this] { return *_countdown; },
                      [this, text](float left) {
                          _countdown = left;
                          if (message) message->SetText(CountdownText(text, left));
                      },
                      0.0f, timer)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this, onTimerEnd = std::move(onTimerEnd)] {
                          if (onTimerEnd) onTimerEnd();
                          Hide();
                      });
}

void WarningMessage::Hide() {
    showTween->Kill();
    closeTween->Kill();
    // Cleared as the fade begins, so IsShown is already false while the box is still fading.
    _shown = false;
    engine::Node* node = GetNode();
    // Without a canvas group there is nothing to fade, so the node goes off at once.
    if (!window) {
        node->SetActive(false);
        return;
    }
    *showTween = engine::UiTweens::Fade(window.Get(), 0.0f, kFadeSeconds)
                     .SetUpdateMode(engine::UpdateMode::RealTime)
                     .SetOwner(this)
                     .OnComplete([node] { node->SetActive(false); });
}

}  // namespace FightUI
