/*
 * Sends a tank to one of two spawn sets according to its side. The first GetPoint call draws the
 * sides, and later calls reuse the draw until OnDestroy clears the shared flag.
 */
#include "game/battle/match/TeamDuelRespController.h"

#include "engine/core/Random.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/battle/world/vehicles/Tavro_AIWaypointsContainer.h"

#include <cstdint>

ENGINE_REGISTER_COMPONENT(TeamDuelRespController)

engine::Node* TeamDuelRespController::GetPoint(MapActiveObject* target) {
    if (!factionChoosed) {
        friendIsFirst = engine::Random::Value() > 0.5f;
        factionChoosed = true;
    }
    // A null target counts as faction None.
    const auto faction = static_cast<int32_t>(target ? target->faction() : DestroybleObject::Faction::None);
    const bool first = faction == (friendIsFirst ? 1 : 0);
    return ChoosePoint(first ? RespPoints.Get() : RespPointsSecondTeam.Get());
}

void TeamDuelRespController::OnDestroy() {
    DuelRespController::OnDestroy();
    factionChoosed = false;
}
