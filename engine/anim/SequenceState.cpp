/*
 * Keeps parts sorted by start time and plays them by moving a playhead. Apply turns eased progress
 * into a position, and MoveTo compares it with the old one to choose a forward or a backward pass.
 * Both passes render nested tweens at their local time and keep each part's done flag, which
 * decides what still has to run. Parts can be placed until the sequence starts.
 */
#include "engine/anim/SequenceState.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

bool SequenceState::CanChange() const {
    if (HasStarted() || !IsAlive()) {
        Log::Error("Tween sequence: parts can only be added before the sequence starts");
        return false;
    }
    return true;
}

bool SequenceState::Add(const std::shared_ptr<TweenState>& tween, double at) {
    if (!CanChange()) return false;
    if (!tween || !tween->IsAlive() || tween->HasStarted() || tween->IsNested()) {
        Log::Error("Tween sequence: only a new tween that has not run can be added");
        return false;
    }
    // The walk up the parents also catches an indirect loop: if A holds B, adding A to B finds A
    // as B's parent.
    for (const TweenState* s = this; s; s = s->parent_)
        if (s == tween.get()) {
            Log::Error("Tween sequence: a sequence cannot contain itself");
            return false;
        }
    tween->parent_ = this;
    Item item;
    // The part's delay becomes part of its place: at 2 with delay 0.5 and a span of 1, it starts
    // at 2.5 and the end moves to 3.5.
    item.start = std::max(0.0, at) + std::max(0.0f, tween->delay);
    item.tween = tween;
    end_ = std::max(end_, item.start + tween->Span());
    lastStart_ = std::max(0.0, at);
    Insert(std::move(item));
    return true;
}

bool SequenceState::AddCallback(std::function<void()> callback, double at) {
    if (!CanChange()) return false;
    // An empty callback gets no item, so MoveForward can call each stored callback without a
    // check.
    if (!callback) return true;
    Item item;
    item.start = std::max(0.0, at);
    item.callback = std::move(callback);
    end_ = std::max(end_, item.start);
    Insert(std::move(item));
    return true;
}

bool SequenceState::AddInterval(double seconds) {
    if (!CanChange()) return false;
    end_ += std::max(0.0, seconds);
    // A pause has no item and so bypasses Insert, which updates the duration for the other parts.
    duration = static_cast<float>(end_);
    return true;
}

void SequenceState::Insert(Item item) {
    // Taking the upper bound puts a part behind those with the same start, which keeps the order
    // of adding.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double start, const Item& other) { return start < other.start; });
    items_.insert(at, std::move(item));
    duration = static_cast<float>(end_);
}

// A part that has played is shown again by a later loop (restarted or run back) and by a pass back; a nested sequence
// cannot tell what its parent will replay, so it counts every part.
bool SequenceState::WillReplayEveryPart() const {
    // With 3 loops, loop_ 1 gives 2 < 3 and another loop follows; at loop_ 2 the direction of the
    // pass decides.
    if (IsNested() || loops < 0 || loop_ + 1 < LoopCount()) return true;
    return !Forward(loop_);
}

bool SequenceState::HasLostOwnerOrTarget() const {
    if (TweenState::HasLostOwnerOrTarget()) return true;
    const bool everyPart = WillReplayEveryPart();
    // A finished part that won't be shown again may lose its target without ending the sequence.
    for (const Item& item : items_)
        if (item.tween && (everyPart || !item.done) && item.tween->HasLostOwnerOrTarget()) return true;
    return false;
}

bool SequenceState::UsesTarget(const Object* object) const {
    if (TweenState::UsesTarget(object)) return true;
    for (const Item& item : items_)
        if (item.tween && item.tween->UsesTarget(object)) return true;
    return false;
}

void SequenceState::Apply(float easedProgress) {
    // An ease that overshoots is held at the ends: with an end of 4, progress 0.5 gives 2 and 1.1
    // gives 4.
    MoveTo(std::clamp(static_cast<double>(easedProgress), 0.0, 1.0) * end_);
}

void SequenceState::MoveTo(double position) {
    const double from = playhead_;
    playhead_ = position;
    // An unmoved playhead counts as forward, so a callback at 0 fires when the first position is
    // 0.
    if (position >= from)
        MoveForward(position);
    else
        MoveBack(from, position);
}

void SequenceState::MoveForward(double position) {
    const TweenState& root = Root();
    for (Item& item : items_) {
        if (item.start > position + kEpsilon) break;
        if (item.done) continue;
        if (item.tween) {
            const double span = item.tween->Span();
            // A step beyond the part clamps to its span, so it still gets its final value: start
            // 2, span 1 and position 5 give 1.
            const double local = std::clamp(position - item.start, 0.0, span);
            item.tween->RenderNested(local);
            // Rendering and callbacks can run code that ends the outermost sequence, so its state
            // is checked again after them.
            if (!root.IsAlive()) return;
            if (local >= span - kEpsilon) {
                item.done = true;
                item.tween->FinishNested();
            }
        } else {
            // Marked before the call, so a pass begun from within the callback would not fire it
            // twice.
            item.done = true;
            item.callback();
        }
        if (!root.IsAlive()) return;
    }
}

void SequenceState::MoveBack(double from, double position) {
    const TweenState& root = Root();
    // Later parts go back first, so where two parts move the same value the earlier one has the
    // last word. With A over 0 to 1 and B over 1 to 2, going back to 0.5 puts B at its start and
    // then A halfway.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Item& item = *it;
        if (item.start > from + kEpsilon) continue;
        if (item.tween) {
            if (!item.tween->HasStarted()) continue;
            const double span = item.tween->Span();
            const double local = std::clamp(position - item.start, 0.0, span);
            item.tween->RenderNested(local);
            if (local < span - kEpsilon) {
                item.done = false;
                item.tween->UnfinishNested();
            }
        } else if (position <= item.start + kEpsilon) {
            // The callback is armed again without being called.
            item.done = false;
        }
        if (!root.IsAlive()) return;
    }
}

void SequenceState::Rewind() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->tween) it->tween->RewindNested();
        it->done = false;
        if (!Root().IsAlive()) return;
    }
    // From 0 the next move counts as forward and plays the parts from the beginning.
    playhead_ = 0;
}

}  // namespace engine
