#pragma once

#include <string>
#include <vector>

namespace engine {

// A named point in a clip; listeners receive it when playback passes its time.
struct AnimationEvent {
    float time = 0;  // seconds from the clip's start; the clip's length marks its end
    std::string name;
};

// A clip as far as a headless engine needs one: its name, its length, whether it loops, and its events.
struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationEvent> events;

    // Events passed while playback time goes from `from` to `to` (seconds since the clip started, to >= from),
    // every loop of a looping clip included, in time order. An event exactly at `from` counts only with
    // `includeFrom` (the first step after the clip started).
    std::vector<const AnimationEvent*> EventsBetween(double from, double to, bool includeFrom) const;
};

}  // namespace engine
