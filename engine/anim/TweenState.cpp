#include "engine/anim/TweenState.h"

#include "engine/anim/SequenceState.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TweenState::SetTarget(Object* object) {
    target_.Reset(object);
    hasTarget_ = object != nullptr;
}

TweenState& TweenState::Root() {
    TweenState* s = this;
    while (s->parent_)
        s = s->parent_;
    return *s;
}

const TweenState& TweenState::Root() const {
    const TweenState* s = this;
    while (s->parent_)
        s = s->parent_;
    return *s;
}

void TweenState::SetOwner(Object* object) {
    owner_.Reset(object);
    hasOwner_ = object != nullptr;
}

namespace {
// Destroyed counts from the mark on: the object's own teardown is already under way by the end of the frame.
bool Gone(const Ref<Object>& ref) {
    const Object* object = ref.Get();
    return object == nullptr || object->IsDestroyed();
}
}  // namespace

bool TweenState::HasLostOwnerOrTarget() const {
    return (hasTarget_ && Gone(target_)) || (hasOwner_ && Gone(owner_));
}

bool TweenState::UsesTarget(const Object* object) const {
    return hasTarget_ && object != nullptr && target_.Get() == object;
}

// ---- as a root ----

void TweenState::Advance(double seconds) {
    if (dead_ || parent_) return;
    if (delayElapsed_ < delay) {
        delayElapsed_ += seconds;
        if (delayElapsed_ < delay - kEpsilon) return;
        seconds = std::max(0.0, delayElapsed_ - delay);
        delayElapsed_ = delay;
    }
    Play(seconds);
}

void TweenState::Play(double seconds) {
    if (!started_) {
        started_ = true;
        Startup();
    }
    for (;;) {
        // A restarted loop puts its start back only once it moves on, so a frame that ends exactly on the loop's
        // end shows the end.
        if (rewindPending_) {
            rewindPending_ = false;
            Rewind();
            if (dead_) return;
        }
        const double step = std::min(seconds, duration - position_);
        position_ += step;
        seconds -= step;
        const bool loopEnds = duration - position_ <= kEpsilon;
        if (loopEnds) position_ = duration;
        RenderLoop(position_, loop_);
        if (dead_ || !loopEnds) return;
        ++loop_;
        if (onStepComplete) {
            onStepComplete();
            if (dead_) return;
        }
        if (loops >= 0 && loop_ >= loops) {
            Finish();
            return;
        }
        // An endless loop of no length stays at its end rather than spinning.
        if (duration <= 0) return;
        position_ = 0;
        rewindPending_ = loopType == LoopType::Restart;
        if (seconds <= kEpsilon) return;
        SkipWholeLoops(seconds);
    }
}

// A long frame over a short loop would otherwise show every loop in between; only the last one is visible anyway.
void TweenState::SkipWholeLoops(double& seconds) {
    const double whole = std::floor(seconds / duration);
    if (whole < 2) return;
    int64_t skip = static_cast<int64_t>(whole) - 1;
    if (loops >= 0) skip = std::min<int64_t>(skip, loops - loop_ - 1);
    if (loopType == LoopType::Yoyo && skip % 2 != 0) --skip;  // keep the direction of travel
    if (skip <= 0) return;
    loop_ += skip;
    seconds -= static_cast<double>(skip) * duration;
}

void TweenState::RenderLoop(double position, int64_t loop) {
    double t = duration > 0 ? position / duration : 1.0;
    if (!Forward(loop)) t = 1.0 - t;
    Apply(Easing::Evaluate(ease, static_cast<float>(t)));
    if (onUpdate && Root().IsAlive()) onUpdate();
}

void TweenState::Finish() {
    complete_ = true;
    if (onComplete) onComplete();
    if (dead_) return;  // the completion killed it already
    dead_ = true;
    if (onKill) onKill();
}

void TweenState::Complete() {
    if (dead_ || parent_) return;
    if (HasLostOwnerOrTarget()) {
        KillQuietly();
        return;
    }
    delayElapsed_ = delay;
    if (loops < 0) loops = static_cast<int>(std::min<int64_t>(loop_ + 1, INT32_MAX));
    const double remaining = static_cast<double>(LoopCount() - loop_) * duration - position_;
    Play(std::max(0.0, remaining) + kEpsilon);
}

void TweenState::Kill() {
    if (dead_ || parent_) return;
    dead_ = true;
    if (onKill) onKill();
}

// ---- inside a sequence ----

double TweenState::Span() const {
    return static_cast<double>(LoopCount()) * duration;
}

void TweenState::RenderNested(double time) {
    if (!started_) {
        started_ = true;
        Startup();
    }
    const int64_t count = LoopCount();
    int64_t loop = count - 1;
    double position = duration;
    if (duration > 0 && time < Span() - kEpsilon) {
        loop = std::clamp<int64_t>(static_cast<int64_t>(std::floor(time / duration)), 0, count - 1);
        position = std::clamp(time - static_cast<double>(loop) * duration, 0.0, static_cast<double>(duration));
    }
    const int64_t previous = nestedLoop_ < 0 ? 0 : nestedLoop_;
    if (loop > previous) {
        // Close the loop it was in before starting the next one, so a sub-sequence runs all its parts.
        if (loopType == LoopType::Restart && nestedLoop_ >= 0) RenderLoop(duration, nestedLoop_);
        for (int64_t passed = previous; passed < loop && onStepComplete && Root().IsAlive(); ++passed)
            onStepComplete();
        if (!Root().IsAlive()) return;
        if (loopType == LoopType::Restart) Rewind();
    }
    nestedLoop_ = loop;
    RenderLoop(position, loop);
}

void TweenState::RewindNested() {
    if (!started_) return;
    nestedLoop_ = 0;
    complete_ = false;
    RenderLoop(0, 0);
}

void TweenState::FinishNested() {
    complete_ = true;
    if (onStepComplete) onStepComplete();
    if (onComplete && Root().IsAlive()) onComplete();
}

}  // namespace engine
