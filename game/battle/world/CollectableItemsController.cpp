/*
 * Serves pick-up requests from the item nodes below the persistent controller, where a
 * switched-off node counts as idle.
 */
#include "game/battle/world/CollectableItemsController.h"

#include "engine/core/Node.h"
#include "game/core/startup/StaticController.h"

void CollectableItemsController::Load() {
    loaded = true;
}

void CollectableItemsController::Hide() {}

void CollectableItemsController::Show(CollectableItem::CollectableType type, const engine::Vector3& position,
                                      float value, bool drop, const engine::Vector3& velocity) {
    CollectableItemsController* controller = StaticController::CollectableItemsController.Get();
    if (!controller) return;
    // Inactive children must be included, since those are the idle ones. When every item of the
    // type is in play, the request is dropped.
    for (CollectableItem* item : controller->GetNode()->GetComponentsInChildren<CollectableItem>(true))
        if (item->Type == type && !item->GetNode()->ActiveSelf()) {
            item->Show(position, value, drop, velocity);
            return;
        }
}
