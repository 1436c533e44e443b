#pragma once

// How often one of the leaderboards' tables is asked for: at most one request in flight, and after a failed reply
// none until a back-off has passed (5 seconds, doubled with each failure in a row up to 60; a good reply clears
// it). A request that never calls back (not sent, or lost) stops counting as in flight after 20 seconds. Times are
// seconds of real time.
class LeaderboardPolling {
public:
    static constexpr double FirstBackoff = 5.0;
    static constexpr double LongestBackoff = 60.0;
    static constexpr double LostAfter = 20.0;

    bool CanAsk(double now) const { return !InFlight(now) && now >= _retryAt; }
    bool InFlight(double now) const { return _inFlight && now - _sentAt < LostAfter; }
    // The last reply was a failure.
    bool Failed() const { return _failures > 0; }

    void Sent(double now);
    void Answered(bool received, double now);
    void Reset() { *this = LeaderboardPolling(); }

private:
    bool _inFlight = false;
    double _sentAt = 0.0;
    double _retryAt = 0.0;
    int _failures = 0;
};
