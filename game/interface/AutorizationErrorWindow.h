#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <functional>

class IElementAnimator;

// The sign-in error window of the start-up scene: an agree and a continue button, each handing the choice to the
// caller's action once the window has hidden.
class AutorizationErrorWindow : public engine::Component {
public:
    AutorizationErrorWindow() = default;
    AutorizationErrorWindow(const AutorizationErrorWindow&);

    // The caller's actions: a copy has none.
    engine::RunTimeState<std::function<void()>> onAgree;
    engine::RunTimeState<std::function<void()>> onDisagree;

    // Binds the animator and hides the window at once.
    void Init();
    void Show(std::function<void()> agree, std::function<void()> disagree);
    // The agree button.
    void Autorization() { HideWith(*onAgree); }
    // The continue button.
    void Continue() { HideWith(*onDisagree); }

private:
    IElementAnimator* Animator() const;
    void HideWith(const std::function<void()>& action);

    engine::Ref<engine::Component> animator;
};
