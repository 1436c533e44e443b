/*
 * Drives the popup's fades with a timer, turning the time left into a share from 0 to 1 that sets
 * both the blur and the window's alpha. Init should come first, since it makes the material and
 * finds the canvas group that the fades write to. Show fades in, then waits for the show clip
 * before reporting through OnShow; Hide fades out, deactivates the node and then reports through
 * OnHide. Starting either one stops the timer still running from the other.
 */
#include "game/interface/BasePopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/common/Timer.h"

ENGINE_REGISTER_COMPONENT(BasePopup)

BasePopup::BasePopup(const BasePopup&) = default;

void BasePopup::Init(bool callCallbackAfterAnimation_) {
    callCallbackAfterAnimation = callCallbackAfterAnimation_;
    // Copied once, so a repeated Init keeps the same material.
    if (!*blurMaterial && BlurMaterial && Background) *blurMaterial = std::make_shared<engine::Material>(*BlurMaterial);
    if (Background) Background->SetMaterial(*blurMaterial);
    if (!mainWindowCanvasGroup && MainWindow) {
        engine::ui::CanvasGroup* group = MainWindow->GetComponent<engine::ui::CanvasGroup>();
        mainWindowCanvasGroup.Reset(group ? group : MainWindow->AddComponent<engine::ui::CanvasGroup>());
    }
    if (MainShowAnimator) MainShowAnimator->SetUpdateMode(engine::UpdateMode::RealTime);
    InstantHide();
}

void BasePopup::Show() {
    StopShowTimer();
    GetNode()->SetActive(true);
    if (MainShowAnimator) {
        MainShowAnimator->Play(ShowAnimationName);
        StartRoutine(PlayDefaultStateNextFrame());
    }
    // The time left becomes the share shown: 0.1 s left of a 0.4 s BlurTime gives 1 - 0.25 = 0.75.
    StartShowTimer(
        BlurTime,
        [this] {
            SetShown(1.0f);
            if (!MainShowAnimator) {
                ShowEnd();
                return;
            }
            // The next-frame routine has normally moved the animator to DefaultState by now, so
            // the show state is started again, and a second timer holds OnShow back for its clip's
            // length.
            MainShowAnimator->Play(ShowAnimationName);
            StartShowTimer(
                ClipLength(ShowAnimationName), [this] { ShowEnd(); }, nullptr);
        },
        [this](float timeLeft) { SetShown(1.0f - timeLeft / BlurTime); });
}

void BasePopup::ShowEnd() {
    if (MainShowAnimator) MainShowAnimator->GetNode()->SetLocalScale(engine::Vec3::One);
    if (*_onShow) (*_onShow)();
}

void BasePopup::Hide(std::function<void()> onHideCallback) {
    StopShowTimer();
    // The flag is read once and captured, so an Init during the fade can't make the callback run
    // twice or not at all.
    const bool callbackAfterAnimation = callCallbackAfterAnimation;
    if (!callbackAfterAnimation && onHideCallback) onHideCallback();
    float hideTime = HideTime;
    if (MainShowAnimator && !HideAnimationName.empty()) {
        MainShowAnimator->Play(HideAnimationName);
        const float clip = ClipLength(HideAnimationName);
        // The longer duration wins: with HideTime 0.4, a 0.6 s clip gives 0.6, while a 0.25 s clip
        // leaves 0.4.
        if (clip > hideTime) hideTime = clip;
    }
    StartShowTimer(
        hideTime,
        [this, callbackAfterAnimation, onHideCallback] {
            SetShown(0.0f);
            // The node goes inactive before the end callbacks run, so one that shows the popup
            // again isn't undone here.
            GetNode()->SetActive(false);
            HideEnd(callbackAfterAnimation ? onHideCallback : nullptr);
        },
        [this, hideTime](float timeLeft) { SetShown(timeLeft / hideTime); });
}

void BasePopup::HideEnd(const std::function<void()>& onHideCallback) {
    if (*_onHide) (*_onHide)();
    if (onHideCallback) onHideCallback();
}

void BasePopup::InstantShow() {
    SetShown(1.0f);
    if (MainShowAnimator) MainShowAnimator->Play(ShowAnimationName);
    GetNode()->SetActive(true);
}

void BasePopup::InstantHide() {
    SetShown(0.0f);
    GetNode()->SetActive(false);
}

void BasePopup::SetShown(float share) {
    if (*blurMaterial) (*blurMaterial)->SetFloat(BlurSizeProperty, BlurValue * share);
    if (mainWindowCanvasGroup) mainWindowCanvasGroup->SetAlpha(share);
}

// Only clips in the current state of layer 0 are searched, so a clip that exists elsewhere in the
// animator also gives 0, and the callers then add no waiting time for it.
float BasePopup::ClipLength(const std::string& name) const {
    if (!MainShowAnimator) return 0.0f;
    for (const engine::AnimatorClipInfo& info : MainShowAnimator->GetCurrentAnimatorClipInfo(0))
        if (info.clip.name == name) return info.clip.length;
    return 0.0f;
}

void BasePopup::StartShowTimer(float seconds, std::function<void()> onEnd, std::function<void(float)> onUpdate) {
    // A popup that never woke gets no OnDestroy to stop its timer, so the timer checks that the popup lives.
    const engine::Ref<BasePopup> self(this);
    auto guardedEnd = [self, onEnd = std::move(onEnd)] {
        if (self && onEnd) onEnd();
    };
    std::function<void(float)> guardedUpdate;
    if (onUpdate)
        guardedUpdate = [self, onUpdate = std::move(onUpdate)](float timeLeft) {
            if (self) onUpdate(timeLeft);
        };
    std::shared_ptr<Timer> timer = Timer::StartTimer(seconds, guardedEnd, true, guardedUpdate, 0.0f);
    // A timer that ended inside the start has already handed over to whatever its end started.
    if (timer->isActive()) *showTimer = std::move(timer);
}

void BasePopup::StopShowTimer() {
    Timer::Stop(*showTimer);
    showTimer->reset();
}

engine::Routine BasePopup::PlayDefaultStateNextFrame() {
    co_await engine::NextFrame();
    if (MainShowAnimator) MainShowAnimator->Play(DefaultState);
}

void BasePopup::OnDestroy() {
    StopShowTimer();
}
