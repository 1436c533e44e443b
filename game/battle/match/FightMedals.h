#pragma once

#include "game/battle/world/CollectableItem.h"

#include <string>

// The battle's medal display. For now only the pick-up entry point; without the display nothing is shown.
class FightMedals {
public:
    static void Show(CollectableItem::CollectableType /*type*/, const std::string& /*text*/) {}
};
