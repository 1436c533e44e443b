#include "game/battle/world/ExplosionController.h"

void ExplosionController::Load() {
    loaded = true;
}

void ExplosionController::Hide() {}
