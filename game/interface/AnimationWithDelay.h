#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LegacyAnimation;
}

// Replays the object's animation every `delay` seconds of game time while Active.
class AnimationWithDelay : public engine::Component {
public:
    bool Active = false;
    float delay = 10.0f;
    float currentTime = 0.0f;

    // Starts replaying every `delay` seconds from now.
    void Show(float delaySeconds);
    // Stops replaying; a replay in progress plays on.
    void Hide() { Active = false; }

    void Awake() override;

private:
    void Update() override;

    engine::Ref<engine::LegacyAnimation> _animation;
};
