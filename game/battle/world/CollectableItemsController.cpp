#include "game/battle/world/CollectableItemsController.h"

void CollectableItemsController::Load() {
    loaded = true;
}

void CollectableItemsController::Hide() {}
