/*
 * Records when a request was sent and how it ended, which CanAsk reads to space out the next one.
 */
#include "game/shared/LeaderboardPolling.h"

#include <algorithm>
#include <cmath>

void LeaderboardPolling::Sent(double now) {
    _inFlight = true;
    _sentAt = now;
}

void LeaderboardPolling::Answered(bool received, double now) {
    _inFlight = false;
    if (received) {
        _failures = 0;
        _retryAt = 0.0;
        return;
    }
    ++_failures;
    // The third failure in a row waits 5 * 2^2 = 20 seconds; the fifth would give 80 and is cut to
    // 60.
    _retryAt = now + std::min(LongestBackoff, FirstBackoff * std::pow(2.0, std::min(_failures - 1, 16)));
}
