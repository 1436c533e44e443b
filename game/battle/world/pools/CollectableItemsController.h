#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/battle/world/pools/CollectableItem.h"
#include "game/core/common/ListIterator.h"

#include <map>
#include <optional>
#include <vector>

// The pick-up pools, kept under the persistent controller for the whole run. Each kind is handed out in turn from
// one cycle: the level's placed items first, then the pooled ones, so a burst of drops moves items already lying on
// the map instead of running out.
class CollectableItemsController : public engine::Component {
public:
    using ItemCycle = ListIterator<engine::Ref<CollectableItem>>;

    static constexpr int32_t PoolSize = 10;

    engine::Ref<engine::Node> HealthParent;
    engine::Ref<engine::Node> MoneyParent;
    engine::Ref<engine::Node> DiamondParent;
    engine::Ref<engine::Node> FuelParent;

    // Items in play.
    static inline std::vector<engine::Ref<CollectableItem>> ActiveItems;

    // Fills the pools; the start-up calls it once the object exists.
    void Load();
    // Prepares a level: its placed items below `worldCollectableItems` are shown and join the cycles.
    void Init(engine::Node* worldCollectableItems);
    bool Loaded() const { return *loaded; }

    // Hands out the next item of the kind and shows it; nothing in the training ground or for a kind without items.
    static void Show(CollectableItem::CollectableType type, const engine::Vector3& position, float value, bool drop,
                     const engine::Vector3& velocity);
    // Hides every item of every cycle.
    static void Hide();
    static void RefreshActiveItems();

    static const std::optional<std::map<CollectableItem::CollectableType, ItemCycle>>& Cycles() { return _items; }
    static void ResetForTests() {
        _items.reset();
        ActiveItems.clear();
    }

private:
    static inline std::optional<std::map<CollectableItem::CollectableType, ItemCycle>> _items;

    engine::RunTimeState<bool> loaded;
};
