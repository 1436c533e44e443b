#pragma once

#include "engine/anim/TweenState.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A timeline of parts: tweens placed at start times, and callbacks at points in time. Its playhead runs over the
// parts in time order, so a part that starts after another one ended takes its start values from what that one
// left. Callbacks and completions of parts run on forward passes; a yo-yo pass back puts the values back and arms
// them again.
class SequenceState final : public TweenState {
public:
    SequenceState() { ease = Ease::Linear; }

    // False (with an error logged) when the tween cannot join: empty, ended, already running, already placed in a
    // sequence, or this sequence has started.
    bool Add(const std::shared_ptr<TweenState>& tween, double at);
    bool AddCallback(std::function<void()> callback, double at);
    bool AddInterval(double seconds);

    double End() const { return end_; }
    double LastStart() const { return lastStart_; }

    bool HasLostOwnerOrTarget() const override;
    bool UsesTarget(const Object* object) const override;

protected:
    void Apply(float easedProgress) override;
    void Rewind() override;

private:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenState> tween;  // or
        std::function<void()> callback;
        bool done = false;  // finished (tween) or fired (callback) on this pass
    };

    bool CanChange() const;
    bool WillReplayEveryPart() const;
    void Insert(Item item);
    void MoveTo(double position);
    void MoveForward(double position);
    void MoveBack(double from, double to);

    std::vector<Item> items_;  // by start time, in the order added among equal times
    double end_ = 0;
    double lastStart_ = 0;
    double playhead_ = 0;
};

}  // namespace engine
