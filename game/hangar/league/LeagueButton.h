#pragma once

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>
#include <string>

class Timer;

// The hangar's league button: the player's league and weekly place, tinted for a climb or a fall since the place it
// showed last ("LastCheckedLeaguePlace", kept across runs).
class LeagueButton : public engine::Component {
public:
    static constexpr const char* LastPlaceKey = "LastCheckedLeaguePlace";
    // The place assumed before any was shown.
    static constexpr int32_t AssumedLastPlace = 25;

    LeagueButton() = default;
    LeagueButton(const LeagueButton&) = default;

    // Shown while no place is known.
    engine::Ref<engine::ui::Image> fieldOff;
    // Shown, tinted, with a place.
    engine::Ref<engine::ui::Image> fieldOn;
    engine::Ref<engine::ui::Text> place;
    engine::Ref<engine::ui::Image> icon;
    engine::Color downColor{1.0f, 0.3f, 0.25f, 1.0f};
    engine::Color upColor{0.3f, 0.85f, 0.35f, 1.0f};

    // -1: no place known.
    void Refresh(int32_t newPlace);
    void PlaceAnimation(std::string newPlace);

    bool colorPlaced() const { return *_colorPlaced; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::RunTimeState<bool> _colorPlaced;
    engine::RunTimeState<bool> _listening;
    engine::RunTimeState<std::shared_ptr<Timer>> _requestTimer;
    engine::RunTimeState<engine::Sequence> _placeSequence;
};
