/*
 * Gives fuel back against the synchronized game clock. Start restores the stored moment and
 * subscribes to parameter changes and to the one-second dispatcher. RegenerationStep then turns
 * the whole units of elapsed time into fuel through AddFuel, after moving the moment on and saving
 * it. The amount itself lives in PlayerInfo, so the gauge is redrawn from the change event and not
 * by the step. OnDestroy takes back what Start registered.
 */
#include "game/hangar/fuel/FuelController.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/text/TimeSpan.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include "game/core/common/Constants.h"
#include "game/core/common/GlobalUpdater.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/SynchronizedTime.h"
#include "game/core/store/SavePrefs.h"
#include "game/hangar/fuel/FuelInfoWindow.h"
#include "game/interface/ScreenController.h"

ENGINE_REGISTER_COMPONENT(FuelController)

namespace {

constexpr int64_t kTicksPerUnit = static_cast<int64_t>(Constants::FUEL_TIME) * engine::text::TimeSpan::TicksPerSecond;

void Fill(const engine::Ref<engine::ui::Image>& image, float fuel) {
    if (image) image->SetFillAmount(fuel / Constants::MAX_FUEL);
}

}  // namespace

void FuelController::AddFuel(int32_t count) {
    const float fuel = PlayerInfo::Get(PlayerInfo::Param::Fuel);
    // With a ceiling of 12, 10 plus 1 gives 11 and 10 plus 4 is cut to 12. At 13 neither branch
    // runs and the surplus stays.
    if (fuel + static_cast<float>(count) <= Constants::MAX_FUEL)
        PlayerInfo::Add(PlayerInfo::Param::Fuel, static_cast<float>(count));
    else if (fuel < Constants::MAX_FUEL)
        PlayerInfo::Set(PlayerInfo::Param::Fuel, Constants::MAX_FUEL);
}

int32_t FuelController::SecondsToNextFuel() {
    const auto seconds = static_cast<int32_t>(Constants::FUEL_TIME);
    if (!_instance) return seconds;
    // The difference is zero or negative once the moment has passed: 150 seconds after it, 600 -
    // 150 leaves 450. The division drops a started second, so 150.7 seconds also give 450.
    const engine::text::TimeSpan ahead = _instance->_lastFuel - SynchronizedTime::Time();
    return seconds + static_cast<int32_t>(ahead.Ticks() / engine::text::TimeSpan::TicksPerSecond);
}

void FuelController::ShowFuelWindow() {
    Korvalde::UI::ScreenController::Show<FuelInfoWindow>();
}

void FuelController::CheckPosition() {
    if (!fuelPosition) return;
    engine::Node* node = GetNode();
    node->SetPosition(fuelPosition->Position());
    // The clamp works in the parent's space, so the local position is read back only after the
    // world position was set.
    engine::Vector3 local = node->LocalPosition();
    if (local.x < 0.0f) {
        local.x = 0.0f;
        node->SetLocalPosition(local);
    }
}

void FuelController::Start() {
    bool known = false;
    if (Korvalde::SavePrefs::HasKey(LastFuelKey, true)) {
        try {
            _lastFuel = engine::text::DateTime(Korvalde::SavePrefs::Get<int64_t>(LastFuelKey, 0, true));
            known = true;
        } catch (const Korvalde::SavePrefs::TypeError& e) {
            engine::Log::Info(std::string("FuelController: LastFuel cannot be read, counting from now: ") + e.what());
        }
    }
    // Reached on a first run and after an unreadable value. Counting from now grants nothing for
    // the unknown past, and storing it at once lets the next start count from here.
    if (!known) {
        _lastFuel = SynchronizedTime::Time();
        StoreLastFuel();
    }
    PlayerInfo::OnParamChanged.AddListener({this, &FuelController::OnParamChanged});
    Fill(fuelFill, PlayerInfo::Get(PlayerInfo::Param::Fuel));
    // Tells OnDestroy that there are listeners to remove; a gauge destroyed before its Start has
    // none.
    started = true;
    _instance.Reset(this);
    GlobalUpdater::AddListener(GlobalUpdater::UpdaterType::Seconds1000msRealtime,
                               {this, &FuelController::RegenerationStep});
}

void FuelController::RegenerationStep() {
    if (StaticData::IsPremium()) {
        if (!premiumOn) SetPremiumLook(true);
        return;
    }
    if (premiumOn) SetPremiumLook(false);
    const int64_t elapsed = (SynchronizedTime::Time() - _lastFuel).Ticks();
    const int64_t units = elapsed / kTicksPerUnit;
    if (units < 1) return;
    // Moves on by whole units and not to the present, so the remainder still counts: after 1500
    // seconds, 2 units are paid, the moment moves 1200 seconds and 300 are carried over. A full
    // tank moves it too, and AddFuel then drops the units.
    _lastFuel = _lastFuel.AddTicks(units * kTicksPerUnit);
    StoreLastFuel();
    // A long absence is far more units than the tank holds; the tank is full either way.
    AddFuel(static_cast<int32_t>(std::min<int64_t>(units, static_cast<int64_t>(Constants::MAX_FUEL))));
}

void FuelController::SetPremiumLook(bool on) {
    premiumOn = on;
    if (fuelFill) fuelFill->GetNode()->SetActive(!on);
    if (premFill) premFill->GetNode()->SetActive(on);
    const engine::Ref<engine::ui::Image>& shown = on ? premFill : fuelFill;
    if (FuelCenter && shown) FuelCenter->SetColor(shown->GetColor());
}

void FuelController::OnParamChanged(PlayerInfo::Param key, float value) {
    if (key == PlayerInfo::Param::Fuel) Fill(fuelFill, value);
}

void FuelController::StoreLastFuel() {
    Korvalde::SavePrefs::Set<int64_t>(LastFuelKey, _lastFuel.Ticks(), true);
}

void FuelController::OnDestroy() {
    if (!started) return;
    PlayerInfo::OnParamChanged.RemoveListener({this, &FuelController::OnParamChanged});
    GlobalUpdater::RemoveListener(GlobalUpdater::UpdaterType::Seconds1000msRealtime,
                                  {this, &FuelController::RegenerationStep});
    // Another gauge may have taken the slot in its own Start; that one must stay registered.
    if (_instance.Get() == this) _instance.Reset();
}
