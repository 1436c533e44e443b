/*
 * Runs the battle clock, its closing countdown, the start banner and the online mark. The clock is
 * shared, not owned by one panel: StartTimer replaces it, and its updates look up the current
 * instance on each step, so it can run with no panel present. TimerUpdate writes minutes and
 * seconds until the last stretch, then switches once to the big number and animates each new
 * value. ShowBattleStart reads the time left from the same clock, so StartTimer should come before
 * it.
 */
#include "game/battle/display/TopPanel.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/common/Timer.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/sound/SoundManager.h"
#include "game/interface/EasyHideAnimator.h"

#include <cmath>
#include <string>

ENGINE_REGISTER_COMPONENT(TopPanel)

namespace {

// From here on the clock gives way to the big countdown number.
constexpr float kEndTimerSeconds = 11.0f;
constexpr float kTimerStep = 0.1f;
constexpr float kPopSeconds = 0.3f;

void SetActive(const engine::Ref<engine::ui::Text>& text, bool active) {
    if (text) text->GetNode()->SetActive(active);
}

// 125 seconds become "2:05".
std::string ClockText(int32_t seconds) {
    return engine::text::FormatNumber(seconds / 60, "#0") + ":" + engine::text::FormatNumber(seconds % 60, "00");
}

}  // namespace

void TopPanel::Awake() {
    instance = this;
    // Asked once directly, so the mark has the right colour before the next check reports.
    CheckOnlineStatus(DataBasePing::IsOnline());
    DataBasePing::OnCheck.AddListener({this, &TopPanel::CheckOnlineStatus});
}

// Every panel removes its own listener, but only the current one may stop the shared clock; a
// replaced panel must leave its successor's clock running.
void TopPanel::OnDestroy() {
    DataBasePing::OnCheck.RemoveListener({this, &TopPanel::CheckOnlineStatus});
    if (instance.Get() != this) return;
    instance = nullptr;
    Timer::Stop(timer);
    timer.reset();
}

void TopPanel::StartTimer(float seconds, std::function<void()> onEnd) {
    // Stopped before anything is reset, so the old clock cannot go on updating the panel or run
    // its end action later.
    Timer::Stop(timer);
    if (TopPanel* panel = instance.Get()) {
        if (panel->TimerField) {
            panel->TimerField->Init(false);
            panel->TimerField->InstantShow();
        }
        SetActive(panel->startText, false);
        panel->endTimerStarted = false;
        // A restart within the countdown's 10 would otherwise take the new 10 for the one already shown.
        panel->endTimerLastTime = 0;
        panel->ShowTexts(false);
    }
    auto end = [onEnd = std::move(onEnd)] {
        // Holds on to the clock that is ending, so that it can be compared with whatever `timer`
        // holds after the end action.
        const std::shared_ptr<Timer> ended = timer;
        if (onEnd) onEnd();
        // The end action may have started the next clock already.
        if (timer == ended) timer.reset();
    };
    auto update = [](float timeLeft) {
        if (instance) instance->TimerUpdate(timeLeft);
    };
    timer = Timer::StartTimer(seconds, std::move(end), false, std::move(update), kTimerStep);
}

float TopPanel::TimeLeft() {
    // Gives 0 when no clock exists or it is no longer active.
    return timer && timer->isActive() ? timer->TimeLeft() : 0.0f;
}

void TopPanel::HideTimer() {
    if (instance && instance->TimerField) instance->TimerField->Hide({});
}

void TopPanel::CheckOnlineStatus(bool status) {
    if (onlineStatus) onlineStatus->SetColor(status ? onlineStatusColor : offlineStatusColor);
}

void TopPanel::ShowTexts(bool endtimer) {
    SetActive(TimerMinutes, !endtimer);
    SetActive(TimerSeconds, !endtimer);
    SetActive(TimerSeporate, !endtimer);
    SetActive(endText, endtimer);
    // The big number starts at zero size, because its animation grows it from there to 1.
    if (endText) endText->GetNode()->SetLocalScale(engine::Vector3(0.0f));
}

void TopPanel::TimerUpdate(float timeLeft) {
    const auto whole = static_cast<int32_t>(timeLeft);
    // At 11.0 the clock is still shown; at 10.9 the whole part is 10, so the countdown opens with
    // 10.
    if (timeLeft >= kEndTimerSeconds) {
        if (TimerMinutes) TimerMinutes->SetText(engine::text::FormatNumber(whole / 60, "#0"));
        if (TimerSeconds) TimerSeconds->SetText(engine::text::FormatNumber(whole % 60, "00"));
        // The colon shows during the upper half of each second and is blank in the lower half,
        // which makes it blink.
        if (TimerSeporate) TimerSeporate->SetText(timeLeft - std::floor(timeLeft) > 0.5f ? ":" : " ");
        return;
    }
    // Updates come every 0.1 seconds, so about ten share one whole second; only the first of them
    // changes the number and plays the tick.
    if (whole == *endTimerLastTime) return;
    if (!*endTimerStarted) {
        endTimerStarted = true;
        ShowTexts(true);
    }
    endTimerLastTime = whole;
    if (endText) {
        endText->SetText(std::to_string(whole));
        // The previous number's animation must not go on scaling the node that the new one is
        // about to use.
        endTimerSequence->Kill();
        engine::Node* number = endText->GetNode();
        engine::Sequence pop = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
        // Growing, holding and shrinking take 3 × 0.3 = 0.9 seconds, which fits before the next
        // number arrives.
        pop.Append(engine::NodeTweens::Scale(number, 1.0f, kPopSeconds)).AppendInterval(kPopSeconds);
        // The last number stays on screen.
        if (whole > 0) pop.Append(engine::NodeTweens::Scale(number, 0.0f, kPopSeconds));
        endTimerSequence = pop;
    }
    Korvalde::SoundManager::Play("timer_tick", false);
}

void TopPanel::ShowBattleStart() {
    if (instance) instance->PlayBattleStart();
}

void TopPanel::PlayBattleStart() {
    if (!startText) return;
    // Rounded up, so a clock that has just begun and stands at 299.9 still reads 5:00.
    const auto seconds = static_cast<int32_t>(std::ceil(TimeLeft()));
    startText->SetText(Localizator::s("battle_start") + "\n" + ClockText(seconds));
    engine::Node* banner = startText->GetNode();
    banner->SetLocalScale(engine::Vector3(0.0f));
    // The banner's animation ends by moving it to the local origin. Its original place is
    // therefore saved on the first showing and restored on later ones.
    if (*startTextPosition)
        banner->SetLocalPosition(**startTextPosition);
    else
        startTextPosition = banner->LocalPosition();
    banner->SetActive(true);
    // The closing callback checks this reference, since the banner may be gone by the time the
    // 1.9-second sequence ends.
    engine::Ref<engine::Node> target(banner);
    engine::Tweens::NewSequence(engine::Ref<engine::Object>(this))
        .AppendInterval(0.1f)
        .Append(engine::NodeTweens::Scale(banner, 1.0f, 0.2f))
        .AppendInterval(1.0f)
        .Append(engine::NodeTweens::LocalMove(banner, engine::Vec3::Zero, 0.6f))
        .Join(engine::NodeTweens::Scale(banner, 0.0f, 0.6f))
        .AppendCallback([target] {
            if (target) target->SetActive(false);
        });
}
