#pragma once

#include "engine/anim/Easing.h"
#include "engine/anim/Tween.h"
#include "engine/anim/UpdateMode.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>

namespace engine {

class SequenceState;

// The state behind a Tween handle: its settings, its callbacks and where it stands on its timeline. A root tween
// is advanced by the tween manager (Advance); a tween inside a sequence is shown at the sequence's local time
// (RenderNested). Subclasses say what a position means: a value between two ends, or a playhead over parts.
class TweenState {
public:
    // Times closer than this count as equal, so float frame lengths do not leave a tween a hair short of its end.
    static constexpr double kEpsilon = 1e-6;

    TweenState() = default;
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::kDefault;
    UpdateMode updateMode = UpdateMode::GameTime;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    // At the end of every loop, the last included, before the completion (what a delayed call calls).
    std::function<void()> onStepComplete;
    int64_t createdFrame = 0;
    bool paused = false;

    void SetTarget(Object* object);
    void SetOwner(Object* object);
    bool IsAlive() const { return !dead_; }
    bool IsComplete() const { return complete_; }
    bool HasStarted() const { return started_; }
    bool IsNested() const { return parent_ != nullptr; }
    TweenState& Root();
    const TweenState& Root() const;

    // ---- as a root ----
    // Moves on by this many seconds of its clock: the delay first, then the loops.
    void Advance(double seconds);
    void Complete();
    void Kill();
    // Ends without any callback (its target or owner is gone, or its runtime is).
    void KillQuietly() { dead_ = true; }

    // ---- inside a sequence ----
    // Length on the parent's timeline: every loop (an endless tween counts one), without the delay.
    double Span() const;
    // Shows the state at `time` into the span, taking start values first if it has not run yet.
    void RenderNested(double time);
    // Back to the beginning, for a parent that restarts its loop.
    void RewindNested();
    void FinishNested();
    void UnfinishNested() { complete_ = false; }

    // Its target or its owner has been destroyed (for a sequence: also one of a part it will still play).
    virtual bool HasLostOwnerOrTarget() const;
    virtual bool UsesTarget(const Object* object) const;

protected:
    // Takes the start values.
    virtual void Startup() {}
    // Shows eased progress in [0, 1] (beyond it while an ease overshoots).
    virtual void Apply(float easedProgress) = 0;
    // Called when a restart loop begins again.
    virtual void Rewind() {}

private:
    friend class SequenceState;

    void Play(double seconds);
    void RenderLoop(double position, int64_t loop);
    void SkipWholeLoops(double& seconds);
    void Finish();
    bool Forward(int64_t loop) const { return loopType == LoopType::Restart || loop % 2 == 0; }
    int LoopCount() const { return loops < 1 ? 1 : loops; }

    Ref<Object> target_;
    bool hasTarget_ = false;
    Ref<Object> owner_;
    bool hasOwner_ = false;
    SequenceState* parent_ = nullptr;
    double delayElapsed_ = 0;
    double position_ = 0;  // within the current loop
    int64_t loop_ = 0;     // loops finished
    int64_t nestedLoop_ = -1;
    bool rewindPending_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool dead_ = false;
};

}  // namespace engine
