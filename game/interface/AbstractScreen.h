#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interface/IElementAnimator.h"
#include "game/interface/IScreen.h"

#include <functional>
#include <string>

namespace Korvalde::UI {

// The base of the game's full screens; AbstractPopup and AbstractPanel derive from it for the other two kinds. A
// screen shows and hides through the IElementAnimator on its own object, or by switching the object on and off
// when it has none. Subclasses that override Init call the base first; overrides of Show call the base last.
class AbstractScreen : public engine::Component, public IScreen {
public:
    AbstractScreen() = default;
    AbstractScreen(const AbstractScreen&) = default;

    // Init hides the screen at once.
    bool HideScreenAtInit = true;
    // Handed to the animator: the callback of a hide (and so the next screen's show) waits for the hide animation.
    bool ShowNextAfterAnimation = false;
    // Return shows the screen at once instead of animating it.
    bool InstantShowAtReturn = false;

    void Init() override;
    void Show(const ScreenArgs& args) override;
    void Return() override;
    void Hide(std::function<void()> onHideCallback) override;
    void Hide() final { Hide(nullptr); }
    void InstantShow() override;
    void InstantHide() override;
    void OnBackPressed() override;
    std::string GetSceneName() final { return _sceneName; }
    bool IsPopup() override { return false; }
    bool IsPanel() override { return false; }

protected:
    // The first animator on the screen's object, looked up until one is found and then kept.
    IElementAnimator* Animator();

    std::string _sceneName;

private:
    engine::Ref<engine::Component> _animator;
};

}  // namespace Korvalde::UI
