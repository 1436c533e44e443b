#include "game/battle/match/WorldController.h"

#include "engine/physics/Collider.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(WorldController)

void WorldController::StartLevel() {
    FillTargets();
}

void WorldController::FillTargets() {}

bool WorldController::IsGroundCollider(const engine::Collider* collider) {
    return collider && std::find(Ground.begin(), Ground.end(), collider) != Ground.end();
}
