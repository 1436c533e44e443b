#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tutorials/TutorialGraphicsOptimize.h"

namespace Korvalde::Content {

// The training ground's binding of the graphics offer: once the first seconds have passed, a device that draws
// too few frames is offered lower settings. The panel itself hides when the rate is good.
class TrainingGraphicsOffer : public engine::Component {
public:
    // Seconds of real time after the scene starts: long enough for the loading to settle.
    static constexpr float Delay = 5.0f;

    engine::Ref<TutorialGraphicsOptimize> Panel;

    void Start() override;
};

}  // namespace Korvalde::Content
