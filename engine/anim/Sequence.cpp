/*
 * Forwards the building calls of a sequence handle to the shared SequenceState, which does the
 * placing and checking. On an empty handle the calls that place parts do nothing. The setters
 * repeat those of Tween so that a chain keeps the Sequence type and can go on with Append or Join.
 */
#include "engine/anim/Sequence.h"

#include "engine/anim/SequenceState.h"

namespace engine {

namespace {
// The cast is unchecked and relies on the private constructor, open to Tweens alone, being given a
// SequenceState.
SequenceState* AsSequence(const std::shared_ptr<TweenState>& state) {
    return static_cast<SequenceState*>(state.get());
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (state_) AsSequence(state_)->Add(tween.State(), AsSequence(state_)->End());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // After appending A (2 seconds) and B, a joined C starts at 2 along with B. B's own delay does
    // not shift C.
    if (state_) AsSequence(state_)->Add(tween.State(), AsSequence(state_)->LastStart());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (state_) AsSequence(state_)->Add(tween.State(), atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The last start stays put, so a Join after the pause still lines up with the part before it.
    if (state_) AsSequence(state_)->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (state_) AsSequence(state_)->AddCallback(std::move(callback), AsSequence(state_)->End());
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (state_) AsSequence(state_)->AddCallback(std::move(callback), atSeconds);
    return *this;
}

Sequence& Sequence::SetEase(Ease ease) {
    Tween::SetEase(ease);
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
    Tween::SetLoops(loops, type);
    return *this;
}

Sequence& Sequence::SetUpdateMode(UpdateMode mode) {
    Tween::SetUpdateMode(mode);
    return *this;
}

Sequence& Sequence::SetTarget(Object* target) {
    Tween::SetTarget(target);
    return *this;
}

Sequence& Sequence::SetOwner(Object* owner) {
    Tween::SetOwner(owner);
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::OnKill(std::function<void()> callback) {
    Tween::OnKill(std::move(callback));
    return *this;
}

}  // namespace engine
