#pragma once

namespace engine {

// A component that plays animation over time (animator, legacy animation, skeleton): the animation system
// advances it once per frame, after the tweens, while it is registered.
class AnimationPlayer {
public:
    virtual ~AnimationPlayer() = default;
    // Both clocks of the frame; the player picks the one it runs on.
    virtual void AdvanceAnimation(float gameDelta, float realDelta) = 0;
};

}  // namespace engine
