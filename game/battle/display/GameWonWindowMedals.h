#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"
#include "game/battle/match/FightMedals.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Node;
}

// The medal icons of the result window: one icon per medal won, the pool growing by copies of its first icon.
class GameWonWindowMedals : public engine::Component {
public:
    // ---- set in the template ----
    // The first icon is the model of further ones, which go beside it.
    std::vector<engine::Ref<engine::Node>> Pull;

    // Experience medals are never listed. Without tables every icon hides.
    void Show(const std::map<FightMedals::MedalType, int32_t>* counts,
              const std::map<FightMedals::MedalType, std::shared_ptr<const engine::Sprite>>* sprites);
};
