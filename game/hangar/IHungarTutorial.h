#pragma once

#include "engine/core/Component.h"

// What the hangar asks of its tutorial. The tutorial lives in a room above the hangar and implements this; the
// hangar holds it through this interface only.
class IHungarTutorial : public engine::Component {
public:
    // Runs at every hangar entry.
    virtual void Init() = 0;
    // The experience panel has hidden after a level-up.
    virtual void CheckActiveOnLevelUp() = 0;
};
