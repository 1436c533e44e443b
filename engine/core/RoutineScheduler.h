#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

struct TimeState;

// Resumes suspended routines when their waits are over, at the points of the frame the runtime calls it.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();

    // Runs a new routine up to its first wait.
    std::shared_ptr<RoutineState> Start(Component* owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    // Called by an awaiter as its routine suspends.
    void Enqueue(RoutineState* state);

    void ProcessPhysicsStep();
    void ProcessFrame();
    void ProcessEndOfFrame();
    size_t WaitingCount() const { return frame_.size() + endOfFrame_.size() + physics_.size(); }
    const TimeState& Clock() const { return time_; }

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    bool Ready(const RoutineState& s) const;
    std::vector<std::shared_ptr<RoutineState>>& ListFor(WaitKind kind);
    static std::shared_ptr<RoutineState> Shared(RoutineState* state);
    void Drain(std::vector<std::shared_ptr<RoutineState>>& list);

    const TimeState& time_;
    std::vector<std::shared_ptr<RoutineState>> frame_;  // next frame, seconds, until
    std::vector<std::shared_ptr<RoutineState>> endOfFrame_;
    std::vector<std::shared_ptr<RoutineState>> physics_;
    // Scratch of Drain; never holds anything between calls.
    std::vector<std::shared_ptr<RoutineState>> draining_;
    std::vector<std::shared_ptr<RoutineState>> kept_;
};

}  // namespace engine
