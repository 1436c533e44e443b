#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ElementAnimator.h"
#include "game/tutorials/FPSChecker.h"

// The training ground's offer to a slow device: it explains the low frame rate and, once accepted, lowers one
// graphics setting per second of game time until the rate is good or nothing is left to lower.
class TutorialGraphicsOptimize : public ElementAnimator {
public:
    // Below this average the frame rate is low.
    static constexpr float LowFps = 25.0f;

    // ---- set in the scene data ----
    engine::Ref<engine::ui::Text> MessageText;
    engine::Ref<engine::ui::Text> Dots;
    engine::Ref<engine::ui::Button> CloseButton;
    engine::Ref<AnimatedButton> ActionButton;

    engine::Ref<FPSChecker> _fpsChecker;

    // Prepares the panel and starts measuring the frame rate.
    void Init();
    using ElementAnimator::Init;
    bool isFpsLow() const;
    // Shows the offer while the frame rate is low; otherwise the panel hides.
    void Show() override;
    // Accepted: the panel shows its progress and the settings go down one by one.
    void Action();

private:
    engine::Routine DotsRoutine();
    engine::Routine Optimize();
};
