#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/match/DeathmatchStatistics.h"
#include "game/core/player/PlayerInfo.h"

// A counter of one of the player's amounts on the hangar and shop screens: it starts at the amount and counts up
// or down to every new value (10 units a second, never longer than a second). With Key Experience it shows the
// player's battle score instead; the battle's score counter derives from it and overrides the start hook.
class HungarUpperIndicator : public engine::Component {
public:
    HungarUpperIndicator() = default;
    HungarUpperIndicator(const HungarUpperIndicator&) = default;

    // The number.
    engine::Ref<engine::ui::Text> Text;
    // The counter's background, fitted to the number by RefreshSize.
    engine::Ref<engine::ui::RectTransform> Field;
    // The amount shown; Experience means the battle score.
    PlayerInfo::Param Key = PlayerInfo::Param::Money;
    // Width of Field beyond the number.
    float Offset = 0.0f;

    // The shown value; writing shows it at once.
    float CurrentValue() const { return _currentValue; }
    void CurrentValue(float value);
    // Writes the value into the text with no decimals.
    void Set(float value);
    // Counts to `value` when `key` is this counter's Key.
    void Refresh(PlayerInfo::Param key, float value);
    // Stops a running count where it is.
    void Stop();
    // Stops the count and writes `value` without making it the shown value.
    void Stop(float value);
    void RefreshSize();
    // The counter's button: explains silver or crystals; other amounts have no explanation.
    void ShowInfo();

    // Starts from the current amount and follows its changes.
    void Start() override;
    void OnDestroy() override;

    bool IsCounting() const { return _counterTween->IsActive(); }

private:
    void OnPlayerParamChanged(PlayerInfo::Param key, float value);
    void OnScoreChanged(DeathmatchStatistics::StatParamType type, float value);
    void StopListening();

    engine::RunTimeState<engine::Tween> _counterTween;
    float _currentValue = 0.0f;
    engine::RunTimeState<bool> _listensToPlayer;
    engine::RunTimeState<bool> _listensToScore;
};
