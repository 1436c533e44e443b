#include "game/battle/match/WorldMissionController.h"

ENGINE_REGISTER_COMPONENT(WorldMissionController)

void WorldMissionController::Init() {}
