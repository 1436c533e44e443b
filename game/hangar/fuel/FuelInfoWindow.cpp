/*
 * Draws the fuel popup and handles its two refills. Show refreshes the fields, picks one of two
 * bodies, subscribes to parameter changes and starts the timer routine; Hide ends the last two.
 * Both refills go through FuelController::AddFuel, and the change event leads back to Refresh, so
 * the buttons do not redraw anything themselves. The countdown is polled from FuelController,
 * which owns the clock.
 */
#include "game/hangar/fuel/FuelInfoWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/hangar/fuel/FuelController.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/BasePopup.h"
#include "game/interface/ScreenController.h"
#include "game/services/AdsRewardCrutch.h"
#include "game/services/IKorvalde.h"
#include "game/services/KorvaldeLocator.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(FuelInfoWindow)

namespace {

// The whole units of fuel, the fraction dropped.
float WholeFuel() {
    return std::floor(PlayerInfo::Get(PlayerInfo::Param::Fuel));
}

void SetActive(const engine::Ref<engine::Animator>& body, bool active) {
    if (body) body->GetNode()->SetActive(active);
}

}  // namespace

int32_t FuelInfoWindow::RefillPrice(float fuel) {
    // A started unit counts as missing: at 7.6 of 12 the fuel is floored to 7, so 5 units are
    // charged.
    return static_cast<int32_t>((Constants::MAX_FUEL - std::floor(fuel)) * Constants::FUEL_BY_CRYSTAL);
}

std::string FuelInfoWindow::TimerTextOf(int32_t seconds) {
    // 605 seconds give "10:05".
    return engine::text::FormatNumber(seconds / 60, "00") + ":" + engine::text::FormatNumber(seconds % 60, "00");
}

void FuelInfoWindow::Init() {
    AbstractPopup::Init();
}

void FuelInfoWindow::Refresh() {
    const float f = WholeFuel();
    if (CurrentFill) CurrentFill->SetFillAmount(f / Constants::MAX_FUEL);
    if (NextIn) NextIn->SetText(Localizator::s("1in"));
    // The fuel is whole here, so with a ceiling of 12 this is false at 11 and true from 12 up,
    // including fuel above the ceiling.
    const bool full = f > Constants::MAX_FUEL - 1.0f;
    if (NextFill) {
        NextFill->GetNode()->SetActive(!full);
        // One unit ahead of the current fill: at 7 of 12 the two images stand at 7/12 and 8/12.
        if (!full) NextFill->SetFillAmount((f + 1.0f) / Constants::MAX_FUEL);
    }
    if (CrystalButton) CrystalButton->interactable(!full);
    if (NextInField) NextInField->SetActive(!full);
    if (FreeFuelCount) FreeFuelCount->SetText("+" + engine::text::FormatNumber(Constants::FUEL_BY_AD, "F0"));
    if (FullTankPrice) FullTankPrice->SetText(engine::text::FormatNumber(RefillPrice(f), "F0"));
}

void FuelInfoWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    Refresh();
    // Show can run again without a Hide between; the flag keeps the listener from being added
    // twice.
    if (!*_listening) {
        PlayerInfo::OnParamChanged.AddListener({this, &FuelInfoWindow::OnParamChanged});
        *_listening = true;
    }
    // The body is chosen here only. Refresh does not swap it, so a tank that fills while the popup
    // is open keeps the body it opened with.
    const bool fullLook = StaticData::IsPremium() || WholeFuel() > Constants::MAX_FUEL - 1.0f;
    SetActive(FullWindow, fullLook);
    SetActive(Window, !fullLook);
    if (auto* popup = GetNode()->GetComponent<BasePopup>()) popup->MainShowAnimator = fullLook ? FullWindow : Window;
    AbstractPopup::Show(args);
    // Ends the loop of an earlier Show, so that one timer routine at a time writes the text.
    StopRoutine(*_timer);
    *_timer = StartRoutine(TimerRoutine());
}

engine::Routine FuelInfoWindow::TimerRoutine() {
    // The loop has no exit of its own; Hide stops it through the handle. Polling ten times a
    // second keeps the text about a tenth of a second behind the clock at most.
    for (;;) {
        if (TimerText) TimerText->SetText(TimerTextOf(FuelController::SecondsToNextFuel()));
        co_await engine::WaitRealSeconds(0.1f);
    }
}

void FuelInfoWindow::Hide(std::function<void()> onHideCallback) {
    AbstractPopup::Hide(std::move(onHideCallback));
    StopListening();
    StopRoutine(*_timer);
}

void FuelInfoWindow::BuyFuel() {
    // Priced again from the present fuel, since regeneration may have added a unit since the popup
    // opened.
    const auto price = static_cast<float>(RefillPrice(WholeFuel()));
    if (PlayerInfo::Check(PlayerInfo::Param::PremiumMoney, price)) {
        PlayerInfo::Add(PlayerInfo::Param::PremiumMoney, -price);
        // Asking for a whole tank is enough from any level, as AddFuel stops at the ceiling: 7.6
        // plus 12 becomes 12.
        FuelController::AddFuel(static_cast<int32_t>(Constants::MAX_FUEL));
    } else {
        HangarPurchase::AskForMoney(PlayerInfo::Param::PremiumMoney);
    }
    Close();
}

void FuelInfoWindow::ShowAd() {
    Korvalde::IKorvalde* layer = Korvalde::KorvaldeLocator::getPlugin();
    if (layer->IsRewardedVideoShowing()) return;
    // The callback can outlive the popup. The fuel is granted without it, and the reference is
    // tested before the popup is touched.
    const engine::Ref<FuelInfoWindow> self(this);
    AdsRewardCrutch* reward = AdsRewardCrutch::CreateAdsRewardCrutch([self] {
        FuelController::AddFuel(static_cast<int32_t>(Constants::FUEL_BY_AD));
        // The player may have moved on while the video played; only the popup itself is closed.
        if (self && Korvalde::UI::ScreenController::GetCurrentScreen() == self.Get()) self->Close();
    });
    layer->ShowRewardedVideoAd(reward->RewardShowedCallback(), nullptr);
}

void FuelInfoWindow::Close() {
    OnBackPressed();
}

void FuelInfoWindow::OnParamChanged(PlayerInfo::Param key, float /*value*/) {
    if (key == PlayerInfo::Param::Fuel) Refresh();
}

void FuelInfoWindow::StopListening() {
    if (*_listening) PlayerInfo::OnParamChanged.RemoveListener({this, &FuelInfoWindow::OnParamChanged});
    *_listening = false;
}

void FuelInfoWindow::OnDestroy() {
    // Covers a popup destroyed without a Hide, whose listener would otherwise point at a dead
    // object.
    StopListening();
}
