#include "game/battle/match/DeathmatchStatistics.h"

ENGINE_REGISTER_COMPONENT(DeathmatchStatistics)

void DeathmatchStatistics::Init(const std::vector<MapActiveObject*>& /*participants*/,
                                GameController* /*gameController*/) {}
void DeathmatchStatistics::AddValue(MapActiveObject* /*target*/, StatParamType /*paramType*/, float /*value*/) {}
float DeathmatchStatistics::GetValue(MapActiveObject* /*target*/, StatParamType /*paramType*/) {
    return 0.0f;
}
float DeathmatchStatistics::GetScoreToSecond() {
    return 0.0f;
}
void DeathmatchStatistics::ShowResult() {}
void DeathmatchStatistics::ShowRestore() {}
void DeathmatchStatistics::ShowInfo() {}
void DeathmatchStatistics::ShowConnect() {}
void DeathmatchStatistics::HideStatic() {}
void DeathmatchStatistics::SetTimerText(float /*time*/) {}
