#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A huge step over a tiny looping clip reports at most this many of its loops.
constexpr double kMaxLoopsPerStep = 1000;
constexpr double kTolerance = 1e-6;
}  // namespace

std::vector<const AnimationEvent*> AnimationClip::EventsBetween(double from, double to, bool includeFrom) const {
    std::vector<const AnimationEvent*> passed;
    if (events.empty() || to < from) return passed;
    std::vector<const AnimationEvent*> ordered;
    ordered.reserve(events.size());
    for (const AnimationEvent& e : events)
        ordered.push_back(&e);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });

    // Float clip lengths and frame times rarely meet exactly: an event within a hair of the step's end is due
    // now, and then not again in the next step.
    auto reached = [&](double t) {
        return (t > from + kTolerance || (includeFrom && t >= from - kTolerance)) && t <= to + kTolerance;
    };
    if (!loop || length <= 0) {
        for (const AnimationEvent* e : ordered)
            if (reached(e->time)) passed.push_back(e);
        return passed;
    }
    const double len = length;
    const double first = std::max(0.0, std::floor((from - kTolerance) / len));
    const double last = std::min(std::floor((to + kTolerance) / len), first + kMaxLoopsPerStep);
    for (double cycle = first; cycle <= last; ++cycle)
        for (const AnimationEvent* e : ordered)
            if (reached(cycle * len + e->time)) passed.push_back(e);
    return passed;
}

}  // namespace engine
