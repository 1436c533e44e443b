/*
 * Adds up game time in Update while Active and, each time the sum reaches `delay`, plays the
 * legacy animation that Awake found on the same node.
 */
#include "game/interface/AnimationWithDelay.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(AnimationWithDelay)

void AnimationWithDelay::Awake() {
    _animation.Reset(GetNode()->GetComponent<engine::LegacyAnimation>());
}

void AnimationWithDelay::Show(float delaySeconds) {
    delay = delaySeconds;
    currentTime = 0.0f;
    Active = true;
}

void AnimationWithDelay::Update() {
    if (!Active) return;
    currentTime += engine::Time::DeltaTime();
    if (currentTime < delay) return;
    if (_animation) _animation->Play();
    // Any overshoot is dropped: a count that reaches 10.02 restarts from 0, not 0.02.
    currentTime = 0.0f;
}
