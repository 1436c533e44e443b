#pragma once

#include "engine/core/Component.h"
#include "game/core/player/PlayerInfo.h"

// An animated currency counter of the hangar's top bar, also the base of the battle's score counter.
class HungarUpperIndicator : public engine::Component {
public:
    HungarUpperIndicator() = default;
    HungarUpperIndicator(const HungarUpperIndicator&) = default;

    // The currency this counter shows.
    PlayerInfo::Param Key = PlayerInfo::Param::Money;

    // The shown value; writing shows it at once.
    float CurrentValue() const { return _currentValue; }
    void CurrentValue(float value);
    // Writes the value into the text with no decimals.
    void Set(float value);
    // Counts to `value` when `key` is this counter's Key.
    void Refresh(PlayerInfo::Param key, float value);
    // Stops a running count where it is.
    void Stop();

    void Start() override;

private:
    float _currentValue = 0.0f;
};
