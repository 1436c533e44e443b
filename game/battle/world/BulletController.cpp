/*
 * Load just sets the flag that Loaded reports, and Hide has no effect.
 */
#include "game/battle/world/BulletController.h"

void BulletController::Load() {
    loaded = true;
}

void BulletController::Hide() {}
