#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Image.h"
#include "game/core/player/PlayerInfo.h"

#include <cstdint>

// The hangar's fuel gauge and the clock that gives fuel back: one unit every 600 seconds of the game clock, up to
// 12, counted from the moment kept under "LastFuel". The clock only runs while a gauge is up; at the next hangar
// entry it catches up with all the time that went by, the time the game was closed included. While premium time
// runs no fuel is counted and the gauge shows its premium look.
class FuelController : public engine::Component {
public:
    FuelController() = default;
    FuelController(const FuelController&) = default;

    // Save-store key (encrypted) of the moment the next unit is counted from, in ticks of the game clock.
    static constexpr const char* LastFuelKey = "LastFuel";

    engine::Ref<engine::ui::Image> fuelFill;
    // Shown instead of fuelFill while premium time runs.
    engine::Ref<engine::ui::Image> premFill;
    // The gauge's centre, coloured like the gauge in use.
    engine::Ref<engine::ui::Image> FuelCenter;
    // Where CheckPosition puts the gauge.
    engine::Ref<engine::Node> fuelPosition;

    // Adds fuel up to the ceiling; fuel already above the ceiling (from a pick-up) is never lowered.
    static void AddFuel(int32_t count);
    // Seconds until the next unit: 600 when no gauge is up.
    static int32_t SecondsToNextFuel();
    // The gauge that is up, if any.
    static FuelController* Instance() { return _instance.Get(); }

    // The gauge's button: opens the fuel window.
    void ShowFuelWindow();
    void CheckPosition();
    // One pass of the regeneration clock; the shared dispatcher runs it every second of real time.
    void RegenerationStep();

    bool PremiumOn() const { return premiumOn; }
    const engine::text::DateTime& LastFuel() const { return _lastFuel; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnParamChanged(PlayerInfo::Param key, float value);
    void SetPremiumLook(bool on);
    void StoreLastFuel();

    static inline engine::Ref<FuelController> _instance;

    engine::text::DateTime _lastFuel;
    bool premiumOn = false;
    bool started = false;
};
