#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/player/PlayerInfo.h"
#include "game/interface/AbstractPopup.h"
#include "game/interface/AnimatedButton.h"

#include <cstdint>
#include <string>

// The fuel popup: the gauge, the time to the next unit, and two refills: a full tank for one crystal per missing
// whole unit, or 4 units for a rewarded video. Opened by the fuel gauge and by a mission start without enough fuel.
class FuelInfoWindow : public Korvalde::UI::AbstractPopup {
public:
    FuelInfoWindow() = default;
    FuelInfoWindow(const FuelInfoWindow&) = default;

    engine::Ref<engine::ui::Image> CurrentFill;
    // The unit being regained.
    engine::Ref<engine::ui::Image> NextFill;
    // Time to the next unit, MM:SS.
    engine::Ref<engine::ui::Text> TimerText;
    engine::Ref<engine::ui::Text> FreeFuelCount;
    engine::Ref<engine::ui::Text> FullTankPrice;
    engine::Ref<AnimatedButton> CrystalButton;
    engine::Ref<engine::ui::Text> NextIn;
    engine::Ref<engine::Node> NextInField;
    // The body for a gauge that is not full, and the one for a full gauge or premium time.
    engine::Ref<engine::Animator> Window;
    engine::Ref<engine::Animator> FullWindow;

    // Crystals for a full tank at this much fuel: one per missing whole unit.
    static int32_t RefillPrice(float fuel);
    // The timer text for that many seconds: minutes and seconds, two digits each.
    static std::string TimerTextOf(int32_t seconds);

    void Init() override;
    void Show(const Korvalde::UI::ScreenArgs& args) override;
    using AbstractPopup::Hide;
    void Hide(std::function<void()> onHideCallback) override;

    // The buttons.
    void BuyFuel();
    void ShowAd();
    void Close();

    void Refresh();

    void OnDestroy() override;

private:
    void OnParamChanged(PlayerInfo::Param key, float value);
    void StopListening();
    engine::Routine TimerRoutine();

    engine::RunTimeState<engine::RoutineHandle> _timer;
    engine::RunTimeState<bool> _listening;
};
