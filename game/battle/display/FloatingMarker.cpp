/*
 * Measures how far a world point lies from the player's tank and scales marker nodes evenly; a
 * missing tank or node is tolerated.
 */
#include "game/battle/display/FloatingMarker.h"

#include "engine/core/Node.h"
#include "game/battle/match/WorldController.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

#include <glm/glm.hpp>

namespace FightUI::FloatingMarker {

float DistanceFromPlayer(const engine::Vector3& point) {
    const MapActiveObject* player = WorldController::PlayerMachine.Get();
    // A distance of 0 makes DistanceScale return its full size.
    return player ? glm::distance(player->center(), point) : 0.0f;
}

void SetUniformScale(engine::Node* node, float scale) {
    if (node) node->SetLocalScale({scale, scale, scale});
}

}  // namespace FightUI::FloatingMarker
