#pragma once

#include "game/battle/display/HungarUpperIndicator.h"
#include "game/battle/match/DeathmatchStatistics.h"

// The player's score counter of the battle display: the hangar's animated counter, fed by the scoreboard. It only
// counts when its Key is Experience, the key that stands for the battle score.
class UpperIndicatorScore : public HungarUpperIndicator {
public:
    UpperIndicatorScore() = default;
    UpperIndicatorScore(const UpperIndicatorScore&) = default;

    // Binds the counter to the scoreboard and shows the player's present score at once. Runs at every level start;
    // the counter listens once however often it runs.
    void Init();

    void OnDestroy() override;

private:
    void ParamChanged(DeathmatchStatistics::StatParamType type, float value);
};
