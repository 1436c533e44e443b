/*
 * Keeps the last value given to a counter and lets through only the updates meant for the currency
 * in its Key.
 */
#include "game/hangar/HungarUpperIndicator.h"

ENGINE_REGISTER_COMPONENT(HungarUpperIndicator)

void HungarUpperIndicator::CurrentValue(float value) {
    _currentValue = value;
    Set(value);
}

void HungarUpperIndicator::Set(float /*value*/) {}

void HungarUpperIndicator::Refresh(PlayerInfo::Param key, float value) {
    if (key == Key) CurrentValue(value);
}

void HungarUpperIndicator::Stop() {}

void HungarUpperIndicator::Start() {}
