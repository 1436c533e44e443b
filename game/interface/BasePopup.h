#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/IElementAnimator.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Animator;
class Material;
class Node;
namespace ui {
class CanvasGroup;
class Image;
}  // namespace ui
}  // namespace engine

class Timer;

// Shows and hides a popup over a blurred picture of what lies behind it: the blur of the backdrop image and the
// alpha of the window panel fade together, and the panel plays its show and hide animation states. All timing is
// real time, so popups work while game time stands still.
class BasePopup : public engine::Component, public IElementAnimator {
public:
    BasePopup() = default;
    // A copy has the settings; its own blur material, timer and callbacks are made afresh.
    BasePopup(const BasePopup&);

    // The backdrop image; its material becomes the popup's own copy of BlurMaterial.
    engine::Ref<engine::ui::Image> Background;
    std::shared_ptr<engine::Material> BlurMaterial;
    // Blur size when fully shown.
    float BlurValue = 1.8f;
    // Duration of the show fade.
    float BlurTime = 0.4f;
    // The window panel, faded through its group-alpha control.
    engine::Ref<engine::Node> MainWindow;
    engine::Ref<engine::Animator> MainShowAnimator;
    std::string ShowAnimationName = "PopupShow";
    std::string HideAnimationName = "PopupHide";
    // Played one frame after a show starts.
    std::string DefaultState = "default";
    // Shortest duration of the hide fade.
    float HideTime = 0.4f;

    // The blur size property of the blur material.
    static constexpr const char* BlurSizeProperty = "_Size";

    const std::function<void()>& OnShow() const override { return *_onShow; }
    void OnShow(std::function<void()> callback) override { _onShow = std::move(callback); }
    const std::function<void()>& OnHide() const override { return *_onHide; }
    void OnHide(std::function<void()> callback) override { _onHide = std::move(callback); }

    // Prepares the popup and hides it at once.
    void Init(bool callCallbackAfterAnimation) override;
    void Show() override;
    void Hide(std::function<void()> onHideCallback) override;
    void InstantShow() override;
    void InstantHide() override;
    void SetShowHidePosition(const engine::Vector3&, const engine::Vector3&) override {}

    const std::shared_ptr<engine::Material>& PrivateBlurMaterial() const { return *blurMaterial; }

    void OnDestroy() override;

protected:
    engine::RunTimeState<std::shared_ptr<engine::Material>> blurMaterial;
    engine::Ref<engine::ui::CanvasGroup> mainWindowCanvasGroup;
    engine::RunTimeState<std::shared_ptr<Timer>> showTimer;
    bool callCallbackAfterAnimation = false;

private:
    void ShowEnd();
    void HideEnd(const std::function<void()>& onHideCallback);
    // The blur and the window's alpha, as a share of the fully shown popup.
    void SetShown(float share);
    // The length of the clip of that name in the animator's current state, or 0.
    float ClipLength(const std::string& name) const;
    void StartShowTimer(float seconds, std::function<void()> onEnd, std::function<void(float)> onUpdate);
    void StopShowTimer();
    engine::Routine PlayDefaultStateNextFrame();

    engine::RunTimeState<std::function<void()>> _onShow;
    engine::RunTimeState<std::function<void()>> _onHide;
};
