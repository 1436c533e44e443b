#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/battle/world/CollectableItem.h"

// The pick-up pools, kept under the persistent controller for the whole run. For now only the start-up's and the
// battle's entry points exist; the pools themselves come with the battle.
class CollectableItemsController : public engine::Component {
public:
    // Fills the pools; the start-up calls it once the object exists.
    void Load();
    // Hides every pooled object.
    void Hide();

    bool Loaded() const { return loaded; }

    // Hands out an idle pooled item of the kind and shows it; nothing while no pool holds one.
    static void Show(CollectableItem::CollectableType type, const engine::Vector3& position, float value, bool drop,
                     const engine::Vector3& velocity);

private:
    bool loaded = false;
};
