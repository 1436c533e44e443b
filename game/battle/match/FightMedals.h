#pragma once

#include "engine/core/Component.h"
#include "game/battle/world/CollectableItem.h"

#include <cstdint>
#include <string>

// The medal pop-ups of the in-battle display: shows medals and pick-up notices, queues them when every pop-up is
// busy, and counts every medal of the battle.
class FightMedals : public engine::Component {
public:
    enum class MedalType : int32_t {
        Experience = 0,
        DoubleKill = 1,
        TripleKill = 2,
        CollectableItem = 3,
        Rampage = 4,
        Revenge = 5,
        SniperKill = 6,
        RamKill = 7,
    };

    static void Show(MedalType type, const std::string& text);
    static void Show(CollectableItem::CollectableType type, const std::string& text);
    static void Clear();
    static void WriteMedalsToStat();
};
