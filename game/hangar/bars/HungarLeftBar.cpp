/*
 * Shows the premium and sale buttons of the left bar and runs the sale countdown. Each way of
 * showing the bar makes sure Init has run, plays the animator if there is one, and then calls
 * Refresh, which decides on both buttons. An available sale goes on to ShowSale, which starts a
 * routine that rewrites the timer text until the time is over. At most one countdown is kept,
 * since both Refresh and ShowSale stop the old one first.
 */
#include "game/hangar/bars/HungarLeftBar.h"

#include "engine/core/Log.h"
#include "engine/text/NumberFormat.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/shops/PremiumShopWindow.h"
#include "game/hangar/shops/SalePopup.h"
#include "game/interface/IElementAnimator.h"
#include "game/interface/ScreenController.h"

ENGINE_REGISTER_COMPONENT(HungarLeftBar)

namespace {

// Ten updates a second keep the seconds shown close to the real time left.
constexpr float kTimerStep = 0.1f;
// The premium tutorial's steps of the hangar tutorial.
constexpr int32_t kPremiumTutorialFirstStep = 22;
constexpr int32_t kPremiumTutorialLastStep = 25;

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

void HungarLeftBar::Init() {
    // The show and hide methods all call Init, so the flag keeps the animator from being looked up
    // and initialised again.
    if (_run->initialized) return;
    _run->initialized = true;
    if (auto* animator = GetNode()->GetComponent<IElementAnimator>()) {
        // The interface pointer is cast across to the engine component, because a Ref can follow
        // the life of a component but not of a bare interface.
        _run->animator.Reset(dynamic_cast<engine::Component*>(animator));
        animator->Init(false);
    }
}

IElementAnimator* HungarLeftBar::Animator() const {
    // The cast of an empty reference gives null, so callers test the result before each use.
    return dynamic_cast<IElementAnimator*>(_run->animator.Get());
}

void HungarLeftBar::Show() {
    Init();
    if (IElementAnimator* animator = Animator()) animator->Show();
    Refresh();
}

void HungarLeftBar::InstantShow() {
    Init();
    if (IElementAnimator* animator = Animator()) {
        // The animator's instant hide switches the bar off, and its instant show does not switch it back on.
        GetNode()->SetActive(true);
        animator->InstantShow();
    }
    Refresh();
}

void HungarLeftBar::Hide() {
    Init();
    if (IElementAnimator* animator = Animator()) animator->Hide(nullptr);
}

void HungarLeftBar::InstantHide() {
    Init();
    if (IElementAnimator* animator = Animator()) animator->InstantHide();
}

void HungarLeftBar::Refresh() {
    const int32_t step = TutorialProgress::HungarStep();
    // The premium button waits until its tutorial is done or under way: without the saved key,
    // steps 22 to 25 inclusive allow it and step 21 does not. A player who already has premium
    // never gets it.
    const bool premiumTutorial = Korvalde::SavePrefs::HasKey("PremiumTutorial_complete", false) ||
                                 (step >= kPremiumTutorialFirstStep && step <= kPremiumTutorialLastStep);
    SetActive(premButton, !StaticData::IsPremium() && premiumTutorial);
    // The countdown has to end before the early return below, or it would go on writing to a
    // hidden button's timer.
    StopCountdown();
    if (TutorialProgress::hungarActive || step < 13 || !::SalePopup::CheckAvaible()) {
        SetActive(saleButton, false);
        engine::Log::Info("SaleButton Locked");
        return;
    }
    ShowSale(::SalePopup::TimeLeft());
}

void HungarLeftBar::ShowSale(engine::text::TimeSpan timeLeft) {
    StopCountdown();
    const double days = timeLeft.TotalDays();
    // Both ends are included: half a day left shows the button, a day and a half hides it. Nothing
    // here waits for the last day to begin, so the button then appears only at a later Refresh or
    // ShowSale.
    if (days >= 0.0 && days <= 1.0) {
        SetActive(saleButton, true);
        _run->countdown = StartRoutine(SaleTimerUpdate(timeLeft));
    } else {
        SetActive(saleButton, false);
        engine::Log::Info("SaleButton Locked by time: " + engine::text::FormatNumber(days, ""));
    }
}

void HungarLeftBar::PremiumShop() {
    Korvalde::UI::ScreenController::Show<PremiumShopWindow>();
}

void HungarLeftBar::SalePopup() {
    ::SalePopup::ShowStatic("button");
}

std::string HungarLeftBar::TimerText(engine::text::TimeSpan time) {
    // One hour, five minutes and nine seconds read as 01:05:09.
    return engine::text::FormatNumber(time.Hours(), "00") + ":" + engine::text::FormatNumber(time.Minutes(), "00") +
           ":" + engine::text::FormatNumber(time.Seconds(), "00");
}

engine::Routine HungarLeftBar::SaleTimerUpdate(engine::text::TimeSpan time) {
    engine::text::TimeSpan left = time;
    while (left.TotalDays() >= 0.0) {
        if (saleButtonTimer) saleButtonTimer->SetText(TimerText(left));
        co_await engine::WaitRealSeconds(kTimerStep);
        // The time left is asked for anew instead of subtracting the step, so late wake-ups do not
        // add up to a wrong clock.
        left = ::SalePopup::TimeLeft();
    }
    // Reached only when the time has run out; a countdown ended by StopCountdown leaves the button
    // to its caller.
    SetActive(saleButton, false);
}

void HungarLeftBar::StopCountdown() {
    if (_run->countdown.IsRunning()) StopRoutine(_run->countdown);
    _run->countdown = {};
}
