/*
 * Counts holds and, while there are some, delays a frame until real time catches up with the
 * virtual clock.
 */
#include "engine/core/WallClockPacer.h"

#include <thread>

namespace engine {

void WallClockPacer::Begin(double virtualNow) {
    if (holds_++ > 0) return;
    anchorWall_ = Clock::now();
    anchorVirtual_ = virtualNow;
}

void WallClockPacer::End() {
    if (holds_ > 0) --holds_;
}

void WallClockPacer::WaitFor(double virtualTarget) const {
    if (holds_ == 0 || virtualTarget <= anchorVirtual_) return;
    // Anchored at virtual 10.0, a target of 10.5 is due half a second after anchorWall_.
    const auto due = anchorWall_ + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(virtualTarget - anchorVirtual_));
    if (!waiter_) {
        std::this_thread::sleep_until(due);
        return;
    }
    // The waiter may return early or end the last hold, so both are checked again.
    while (holds_ > 0 && Clock::now() < due)
        waiter_(due);
}

}  // namespace engine
