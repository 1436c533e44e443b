#pragma once

#include "engine/core/Component.h"

namespace Korvalde::Content {

// Stands in for an arena whose map file was refused: it sends the player back to the hangar, so a broken map costs
// a battle and nothing else.
class ArenaFallback : public engine::Component {
public:
    void Start() override;
};

}  // namespace Korvalde::Content
