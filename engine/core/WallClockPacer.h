#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Keeps the virtual clock from running ahead of the wall clock while something that lives on the wall clock (a
// network transfer with its time-out) is in flight. From the moment the first hold begins, the unscaled game clock
// may advance only as far as real time has: a frame that would pass it waits. With no hold the clock runs free.
class WallClockPacer {
public:
    using Clock = std::chrono::steady_clock;
    // Waits until `due` at the latest, returning early when what holds the clock may have moved on.
    using Waiter = std::function<void(Clock::time_point due)>;

    // A hold begins at `virtualNow` (the unscaled game clock now); the first of a run of holds sets the anchor.
    void Begin(double virtualNow);
    void End();
    bool Holding() const { return holds_ > 0; }
    // Waits until the real time since the anchor reaches the virtual time the frame is about to advance to, or until
    // the last hold ends, whichever comes first: a transfer that ends while the frame waits holds it no further.
    void WaitFor(double virtualTarget) const;
    // How a frame waits while held; without a waiter it sleeps. The holders' owner lets its work move on here.
    void SetWaiter(Waiter waiter) { waiter_ = std::move(waiter); }

private:
    int holds_ = 0;
    Clock::time_point anchorWall_{};
    double anchorVirtual_ = 0;
    Waiter waiter_;
};

}  // namespace engine
