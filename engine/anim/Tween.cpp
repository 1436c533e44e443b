/*
 * Forwards each call on a tween handle to the shared state behind it, so copies of a handle steer
 * the same tween. An empty handle ignores setters and controls and reads as inactive, incomplete
 * and of no length. Setters return the handle for chaining, and a part of a sequence refuses the
 * changes that belong to the sequence.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/TweenState.h"

namespace engine {

bool Tween::IsActive() const {
    return state_ && state_->Root().IsAlive();
}

bool Tween::IsPlaying() const {
    return IsActive() && !state_->Root().paused;
}

bool Tween::IsComplete() const {
    return state_ && state_->IsComplete();
}

float Tween::Duration() const {
    return state_ ? state_->duration : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // HasStarted() turns true only after the delay, so the delay can still change while it is
    // being waited out: raised from 1 to 2 after 0.5 seconds, it leaves 1.5 to go.
    if (state_ && !state_->HasStarted() && !state_->IsNested()) state_->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (state_ && !state_->IsNested()) {
        // Any negative count is stored as -1, endless. A count of 0 still plays one loop, because
        // the count is compared after a loop ends.
        state_->loops = loops < 0 ? -1 : loops;
        state_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdateMode(UpdateMode mode) {
    if (state_) state_->updateMode = mode;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (state_) state_->SetTarget(target);
    return *this;
}

Tween& Tween::SetOwner(Object* owner) {
    if (state_) state_->SetOwner(owner);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (state_) state_->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (state_) state_->onKill = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (state_ && !state_->IsNested()) state_->paused = true;
}

void Tween::Play() {
    if (state_ && !state_->IsNested()) state_->paused = false;
}

void Tween::Kill(bool complete) {
    if (!state_) return;
    if (complete)
        state_->Complete();
    else
        state_->Kill();
}

void Tween::Complete() {
    if (state_) state_->Complete();
}

}  // namespace engine
