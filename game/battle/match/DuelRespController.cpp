#include "game/battle/match/DuelRespController.h"

#include "engine/core/Node.h"
#include "game/battle/world/MapActiveObject.h"
#include "game/battle/world/Tavro_AIWaypointsContainer.h"

ENGINE_REGISTER_COMPONENT(DuelRespController)

void DuelRespController::Resp(DestroybleObject* /*tank*/, float /*time*/, std::function<void()> /*onResp*/) {}

engine::Node* DuelRespController::GetPoint(MapActiveObject* /*target*/) {
    return ChoosePoint(RespPoints.Get());
}

void DuelRespController::SetPlace(MapActiveObject* /*target*/) {}

engine::Node* DuelRespController::ChoosePoint(Tavro_AIWaypointsContainer* points) {
    if (!points || points->waypoints.empty()) return nullptr;
    return points->waypoints.front().Get();
}

void DuelRespController::Clear() {}
