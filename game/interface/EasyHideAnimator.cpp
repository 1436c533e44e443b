/*
 * Fades a node in and out through the alpha of its CanvasGroup. Show and Hide only set a
 * direction, and Update then moves the alpha a step per frame by unscaled time until it reaches 1
 * or 0. A reversal midway therefore carries on from the alpha reached so far. Init has to supply
 * the group first, since Refresh does nothing without one.
 */
#include "game/interface/EasyHideAnimator.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(EasyHideAnimator)

EasyHideAnimator::EasyHideAnimator(const EasyHideAnimator&) = default;

void EasyHideAnimator::Init(bool /*callCallbackAfterAnimation*/) {
    if (canvasGroup) return;
    engine::ui::CanvasGroup* group = GetNode()->GetComponent<engine::ui::CanvasGroup>();
    if (!group) {
        group = GetNode()->AddComponent<engine::ui::CanvasGroup>();
        group->SetAlpha(0.0f);
    }
    canvasGroup.Reset(group);
}

void EasyHideAnimator::Show() {
    hideDirection = 1;
    *_pendingHideCallback = nullptr;
    GetNode()->SetActive(true);
}

void EasyHideAnimator::Hide(std::function<void()> onHideCallback) {
    hideDirection = -1;
    *_pendingHideCallback = std::move(onHideCallback);
}

void EasyHideAnimator::InstantShow() {
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
    GetNode()->SetActive(true);
}

void EasyHideAnimator::InstantHide() {
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    GetNode()->SetActive(false);
}

void EasyHideAnimator::Update() {
    Refresh(engine::Time::UnscaledDeltaTime());
}

void EasyHideAnimator::Refresh(float timeDelta) {
    engine::ui::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    if (hideDirection < 0) {
        // With HideTime 0.3, a frame of 0.03 s takes off 0.1, so a fade begun at alpha 0.5 lasts
        // half as long as a full one.
        const float alpha = group->Alpha() - timeDelta / HideTime;
        if (alpha > 0.0f) {
            group->SetAlpha(alpha);
            return;
        }
        group->SetAlpha(0.0f);
        // Going idle before the callbacks lets a Show or Hide made inside them set a direction
        // that stays.
        hideDirection = 0;
        if (*_onHide) (*_onHide)();
        // The slot is emptied before the call, so the callback may itself call Hide with a new
        // one.
        if (auto callback = std::exchange(*_pendingHideCallback, nullptr)) callback();
    } else if (hideDirection > 0) {
        const float alpha = group->Alpha() + timeDelta / ShowTime;
        if (alpha < 1.0f) {
            group->SetAlpha(alpha);
            return;
        }
        group->SetAlpha(1.0f);
        hideDirection = 0;
        if (*_onShow) (*_onShow)();
    }
}
