#include "game/battle/match/WorldController.h"

#include "engine/physics/Collider.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(WorldController)

bool WorldController::IsGroundCollider(const engine::Collider* collider) {
    return collider && std::find(Ground.begin(), Ground.end(), collider) != Ground.end();
}
