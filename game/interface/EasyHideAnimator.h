#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/IElementAnimator.h"

#include <cstdint>
#include <functional>

namespace engine::ui {
class CanvasGroup;
}

// A show/hide animator that only fades, on real time. A hide fades out and leaves the object active.
class EasyHideAnimator : public engine::Component, public IElementAnimator {
public:
    EasyHideAnimator() = default;
    EasyHideAnimator(const EasyHideAnimator&);

    float ShowTime = 0.3f;
    float HideTime = 0.3f;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    // 1 fading in, -1 fading out, 0 idle.
    int32_t hideDirection = 0;

    const std::function<void()>& OnShow() const override { return *_onShow; }
    void OnShow(std::function<void()> callback) override { _onShow = std::move(callback); }
    const std::function<void()>& OnHide() const override { return *_onHide; }
    void OnHide(std::function<void()> callback) override { _onHide = std::move(callback); }

    // Finds or adds the group-alpha control; an added one starts transparent. The flag is not used.
    void Init(bool callCallbackAfterAnimation) override;
    void Show() override;
    // The callback runs when the fade-out ends, after OnHide; a show before then drops it.
    void Hide(std::function<void()> onHideCallback) override;
    void InstantShow() override;
    void InstantHide() override;
    void SetShowHidePosition(const engine::Vector3&, const engine::Vector3&) override {}
    void Refresh(float timeDelta);

    void Awake() override { Init(false); }

private:
    void Update() override;

    // Set by code, so a copy starts without them.
    engine::RunTimeState<std::function<void()>> _onShow;
    engine::RunTimeState<std::function<void()>> _onHide;
    engine::RunTimeState<std::function<void()>> _pendingHideCallback;
};
