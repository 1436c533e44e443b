#include "game/battle/match/TeamDuelRespController.h"

#include "game/battle/world/Tavro_AIWaypointsContainer.h"

ENGINE_REGISTER_COMPONENT(TeamDuelRespController)

engine::Node* TeamDuelRespController::GetPoint(MapActiveObject* target) {
    return DuelRespController::GetPoint(target);
}
