#pragma once

#include "engine/anim/Tween.h"

#include <functional>

namespace engine {

// A handle on a tween sequence (made by Tweens::NewSequence): tweens and callbacks on one timeline, played as one
// tween. Parts are placed before the sequence first runs; a tween becomes the sequence's once added.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end.
    Sequence& Append(const Tween& tween);
    // At the same start as the part appended, joined or inserted last.
    Sequence& Join(const Tween& tween);
    // At `atSeconds` from the sequence's start.
    Sequence& Insert(float atSeconds, const Tween& tween);
    // Moves the end on by a pause.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // The settings of every tween, returning the sequence for chaining. A sequence's ease shapes its playhead and
    // is linear unless set.
    Sequence& SetEase(Ease ease);
    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& SetUpdateMode(UpdateMode mode);
    Sequence& SetTarget(Object* target);
    Sequence& SetOwner(Object* owner);
    Sequence& OnUpdate(std::function<void()> callback);
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& OnKill(std::function<void()> callback);

private:
    friend class Tweens;
    explicit Sequence(std::shared_ptr<TweenState> state) : Tween(std::move(state)) {}
};

}  // namespace engine
