#include "game/battle/display/UpperIndicatorScore.h"

ENGINE_REGISTER_COMPONENT(UpperIndicatorScore)

void UpperIndicatorScore::Init() {}
