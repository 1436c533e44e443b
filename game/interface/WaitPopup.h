#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"

class IElementAnimator;

// A wait popup that hides itself after a number of seconds of real time unless it is hidden first. One popup, made
// on first use in the scene that needs it.
class WaitPopup : public engine::Component {
public:
    static constexpr const char* TemplateName = "Prefab/WaitPopup";

    static inline engine::Ref<WaitPopup> instance;

    // Shows the popup and hides it `hideDelay` seconds of real time after the last show.
    static void Show(float hideDelay);
    // Hides the popup at once; nothing when none was made.
    static void Hide();

    void OnDestroy() override;

private:
    static void GenerateWindow();
    IElementAnimator* Animator() const;
    engine::Routine HideAfter(float seconds);

    engine::Ref<engine::Component> animator;
    engine::RunTimeState<engine::RoutineHandle> _autoHide;
};
