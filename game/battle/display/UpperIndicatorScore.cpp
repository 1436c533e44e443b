/*
 * Keeps an on-screen counter in step with the scoreboard: binding subscribes to parameter changes
 * and pushes the present value, after which each change of type Score is passed on as an
 * Experience refresh.
 */
#include "game/battle/display/UpperIndicatorScore.h"

#include "game/battle/match/WorldController.h"

ENGINE_REGISTER_COMPONENT(UpperIndicatorScore)

void UpperIndicatorScore::Init() {
    // Removed before it is added, so a repeated Init does not leave two subscriptions.
    DeathmatchStatistics::OnParamChanged.RemoveListener({this, &UpperIndicatorScore::ParamChanged});
    DeathmatchStatistics::OnParamChanged.AddListener({this, &UpperIndicatorScore::ParamChanged});
    CurrentValue(DeathmatchStatistics::GetValue(WorldController::PlayerMachine.Get(),
                                                DeathmatchStatistics::StatParamType::Score));
}

void UpperIndicatorScore::OnDestroy() {
    DeathmatchStatistics::OnParamChanged.RemoveListener({this, &UpperIndicatorScore::ParamChanged});
    HungarUpperIndicator::OnDestroy();
}

void UpperIndicatorScore::ParamChanged(DeathmatchStatistics::StatParamType type, float value) {
    if (type == DeathmatchStatistics::StatParamType::Score) Refresh(PlayerInfo::Param::Experience, value);
}
