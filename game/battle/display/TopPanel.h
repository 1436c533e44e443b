#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interface/EasyHideAnimator.h"
#include "game/interface/ElementAnimator.h"
#include "game/shared/NameTextField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Timer;

// The top panel of the battle display: the match clock, its last-ten-seconds countdown, the player's health and
// name, the online indicator and the battle-start banner. The clock belongs to the match, not to the panel's object: it
// runs (and ends the match) even in a scene without a panel, which then shows nothing.
class TopPanel : public ElementAnimator {
public:
    TopPanel() = default;
    TopPanel(const TopPanel&) = default;

    // ---- set in the template ----
    engine::Ref<engine::ui::Text> TimerMinutes;
    engine::Ref<engine::ui::Text> TimerSeconds;
    engine::Ref<engine::ui::Text> TimerSeporate;
    engine::Ref<NameTextField> Name;
    engine::Ref<engine::ui::Image> HealthBar;
    engine::Ref<EasyHideAnimator> TimerField;
    engine::Color onlineStatusColor{0.2f, 0.85f, 0.2f, 1.0f};
    engine::Color offlineStatusColor{0.85f, 0.2f, 0.2f, 1.0f};
    engine::Ref<engine::ui::Image> onlineStatus;
    engine::Ref<engine::ui::Text> startText;
    engine::Ref<engine::ui::Text> endText;

    // The live panel; none without a display.
    static inline engine::Ref<TopPanel> instance;

    // Starts (or restarts) the match clock on game time; `onEnd` runs when it runs out.
    static void StartTimer(float seconds, std::function<void()> onEnd);
    // Seconds left on the running clock, 0 when none runs.
    static float TimeLeft();
    static void ShowBattleStart();
    // Fades the clock out (the result takes the screen).
    static void HideTimer();

    // Colours the online indicator; listens to every server ping while the panel lives.
    void CheckOnlineStatus(bool status);
    void TimerUpdate(float timeLeft);
    void ShowTexts(bool endtimer);

    int32_t EndTimerLastTime() const { return *endTimerLastTime; }
    bool EndTimerStarted() const { return *endTimerStarted; }

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayBattleStart();

    static inline std::shared_ptr<Timer> timer;

    engine::RunTimeState<std::optional<engine::Vector3>> startTextPosition;
    engine::RunTimeState<engine::Sequence> endTimerSequence;
    engine::RunTimeState<int32_t> endTimerLastTime;
    engine::RunTimeState<bool> endTimerStarted;
};
