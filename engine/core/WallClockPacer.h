#pragma once

#include <chrono>

namespace engine {

// Keeps the virtual clock from running ahead of the wall clock while something that lives on the wall clock (a
// network transfer with its time-out) is in flight. From the moment the first hold begins, the unscaled game clock
// may advance only as far as real time has: a frame that would pass it waits. With no hold the clock runs free.
class WallClockPacer {
public:
    using Clock = std::chrono::steady_clock;

    // A hold begins at `virtualNow` (the unscaled game clock now); the first of a run of holds sets the anchor.
    void Begin(double virtualNow);
    void End();
    bool Holding() const { return holds_ > 0; }
    // Waits until the real time since the anchor reaches the virtual time the frame is about to advance to.
    void WaitFor(double virtualTarget) const;

private:
    int holds_ = 0;
    Clock::time_point anchorWall_{};
    double anchorVirtual_ = 0;
};

}  // namespace engine
