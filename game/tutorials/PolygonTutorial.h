#pragma once

#include "engine/core/Component.h"
#include "game/core/player/TutorialProgress.h"

// The training-ground tutorial.
class PolygonTutorial : public engine::Component {
public:
    // True while the training-ground tutorial runs.
    static inline bool& isActive = TutorialProgress::polygonActive;
};
