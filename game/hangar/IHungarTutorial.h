#pragma once

#include "game/interface/TutorialController.h"

// What the hangar asks of its tutorial. The tutorial lives in a room above the hangar and implements this; the
// hangar holds it through this interface only.
class IHungarTutorial : public TutorialController {
public:
    // The experience panel has hidden after a level-up.
    virtual void CheckActiveOnLevelUp() = 0;
};
