/*
 * Keeps a cycle of pick-ups per kind and the list of those in play. Load makes the pooled items
 * and hides them; Init then rebuilds the cycles for a level. Show takes the next item of the kind
 * and adds it to ActiveItems, and an item's own Hide calls RefreshActiveItems to leave that list.
 * The static Show and Hide do nothing until Init has made the cycles.
 */
#include "game/battle/world/pools/CollectableItemsController.h"

#include "engine/core/Log.h"
#include "game/core/common/Utils.h"
#include "game/core/player/TutorialProgress.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(CollectableItemsController)

void CollectableItemsController::Load() {
    const std::pair<const char*, engine::Node*> parents[] = {{"HealthParent", HealthParent.Get()},
                                                             {"MoneyParent", MoneyParent.Get()},
                                                             {"DiamondParent", DiamondParent.Get()},
                                                             {"FuelParent", FuelParent.Get()}};
    for (const auto& [name, parent] : parents) {
        // A kind without a single item to copy can never be handed out: say so once, here, not at every drop.
        if (!parent || parent->ChildCount() == 0)
            engine::Log::Error(std::string("CollectableItemsController: ") + name + " holds no item");
        Utils::GenerateObjects(parent, PoolSize);
    }
    for (CollectableItem* item : GetNode()->GetComponentsInChildren<CollectableItem>(true))
        item->Hide();
    *loaded = true;
}

void CollectableItemsController::Init(engine::Node* worldCollectableItems) {
    ActiveItems.clear();
    _items.emplace();
    // Creates an entry for each of the four kinds, Money 0 to Fuel 3, even if it stays empty.
    for (int32_t kind = 0; kind <= 3; ++kind)
        (*_items)[static_cast<CollectableItem::CollectableType>(kind)];
    if (worldCollectableItems)
        for (CollectableItem* item : worldCollectableItems->GetComponentsInChildren<CollectableItem>(true)) {
            // Its own position and value go back in; drop is true so that it falls to the ground
            // from where it was placed.
            item->Show(item->GetNode()->Position(), item->Value, true, engine::Vec3::Zero);
            (*_items)[item->Type].list.emplace_back(item);
            ActiveItems.emplace_back(item);
        }
    for (CollectableItem* item : GetNode()->GetComponentsInChildren<CollectableItem>(true)) {
        (*_items)[item->Type].list.emplace_back(item);
        // A pooled item still shown from an earlier level is put away here.
        item->Hide();
    }
}

void CollectableItemsController::Show(CollectableItem::CollectableType type, const engine::Vector3& position,
                                      float value, bool drop, const engine::Vector3& velocity) {
    if (TutorialProgress::polygonActive || !_items) return;
    auto cycle = _items->find(type);
    if (cycle == _items->end()) return;
    // The cycle may return an item still lying on the map; Show then moves it.
    CollectableItem* item = cycle->second.next().Get();
    if (!item) return;
    item->Show(position, value, drop, velocity);
    ActiveItems.emplace_back(item);
}

void CollectableItemsController::Hide() {
    if (!_items) return;
    // Each item's Hide shrinks ActiveItems, not the cycles walked here, so these loops stay valid.
    for (auto& [type, cycle] : *_items)
        for (const auto& item : cycle.list)
            if (item) item->Hide();
}

void CollectableItemsController::RefreshActiveItems() {
    std::erase_if(ActiveItems,
                  [](const engine::Ref<CollectableItem>& item) { return !item || !item->IsActiveAndEnabled(); });
}
