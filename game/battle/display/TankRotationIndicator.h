#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "game/interface/ElementAnimator.h"

namespace engine {
class Node;
}

// A small hull picture that turns against the turret, so that the player sees where the hull points while aiming.
class TankRotationIndicator : public ElementAnimator {
public:
    TankRotationIndicator() = default;
    TankRotationIndicator(const TankRotationIndicator&) = default;

    // ---- set in the template ----
    engine::Ref<engine::Node> TankBody;

    // Follows `tankHead` (the turret) from now on; the indicator starts hidden.
    void Init(engine::Node* tankHead);

private:
    void Update() override;

    engine::RunTimeState<engine::Ref<engine::Node>> _targetHead;
    // The animator's own preparation flag is another matter: this one says a turret is followed.
    engine::RunTimeState<bool> _initialized;
};
