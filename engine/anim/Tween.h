#pragma once

#include "engine/anim/Easing.h"
#include "engine/anim/UpdateMode.h"

#include <functional>
#include <memory>

namespace engine {

class Object;
class TweenState;

enum class LoopType {
    Restart,  // every loop runs from the start values to the end values
    Yoyo,     // every second loop runs back from the end values to the start values
};

// A handle on a tween. Handles share the tween's state, so one may be kept, copied and used after the tween has
// ended (it then does nothing and reports inactive). An empty handle is a tween that never existed.
//
// A tween takes its start values when it first runs (after its delay, or when its sequence reaches it) and counts
// time from the frame after the one it was made in. A tween added to a sequence belongs to the sequence: its own
// delay shifts its place there, its update mode is the sequence's, and only the sequence can be paused, killed or
// completed.
//
// Every callback of a tween (its setter, OnUpdate, OnComplete, OnKill, a sequence's callbacks) lives as long as the
// tween, and the tween lives no longer than its target and its owner: once either is destroyed it ends with no
// callback at all, OnKill included, since that would reach into what is gone. A tween on a node or widget has that
// object as its target; one made on bare callbacks is given its owner when it is made.
class Tween {
public:
    Tween() = default;

    // Not yet killed, completed or dropped (for a tween in a sequence: its sequence is still running).
    bool IsActive() const;
    // Active and not paused; a tween waiting out its delay is playing.
    bool IsPlaying() const;
    // Reached its end, by time or by Complete().
    bool IsComplete() const;
    // Length of one loop in seconds, without the delay.
    float Duration() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops -1 repeats without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdateMode(UpdateMode mode);
    // The object the tween animates: the tween ends quietly once it is destroyed, and Tweens::Kill finds it by it.
    Tween& SetTarget(Object* target);
    // The object its callbacks belong to, when that is not the target (a component animating another node): the
    // tween ends quietly once the owner is destroyed. Tweens::Kill does not look at it.
    Tween& SetOwner(Object* owner);
    // After every step, once the new values are set.
    Tween& OnUpdate(std::function<void()> callback);
    // When the last loop ends or Complete() is called.
    Tween& OnComplete(std::function<void()> callback);
    // When the tween goes away: after completion, or when killed. Not when its target or owner was destroyed.
    Tween& OnKill(std::function<void()> callback);

    void Pause();
    void Play();
    // Stops where it stands; with complete, first jumps to the end values and runs the completion.
    void Kill(bool complete = false);
    // Jumps to the end of the last loop (an endless tween: of the current loop), runs the completion, then ends.
    void Complete();

    const std::shared_ptr<TweenState>& State() const { return state_; }

protected:
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}
    std::shared_ptr<TweenState> state_;

    friend class Tweens;
    friend class Sequence;
};

}  // namespace engine
