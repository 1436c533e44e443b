#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "engine/text/TimeSpan.h"
#include "engine/ui/Text.h"

#include <string>

class IElementAnimator;

// The hangar's left bar: the premium-shop button and the starter-offer button with the offer's countdown.
class HungarLeftBar : public engine::Component {
public:
    HungarLeftBar() = default;
    HungarLeftBar(const HungarLeftBar&) = default;

    engine::Ref<engine::Node> premButton;
    engine::Ref<engine::Node> saleButton;
    engine::Ref<engine::ui::Text> saleButtonTimer;

    // Once per bar: takes the bar's own animator.
    void Init();
    void Show();
    void Hide();
    void InstantShow();
    void InstantHide();
    void Refresh();
    // The offer's button for an available offer with `timeLeft` to run: shown with its countdown within its last
    // day, hidden otherwise.
    void ShowSale(engine::text::TimeSpan timeLeft);

    void PremiumShop();
    void SalePopup();

    // Hours, minutes and seconds of the span, two digits each.
    static std::string TimerText(engine::text::TimeSpan time);

    bool initialized() const { return _run->initialized; }
    bool CountdownRuns() const { return _run->countdown.IsRunning(); }

private:
    IElementAnimator* Animator() const;
    engine::Routine SaleTimerUpdate(engine::text::TimeSpan time);
    void StopCountdown();

    struct Run {
        // The bar's animator, kept as its component so that a destroyed one reads as none.
        engine::Ref<engine::Component> animator;
        bool initialized = false;
        engine::RoutineHandle countdown;
    };
    engine::RunTimeState<Run> _run;
};
