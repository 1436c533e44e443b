#pragma once

#include "engine/anim/AnimationClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One state of an animator: what plays while it is current. Its timeline is its first clip's (length, loop);
// further clips play alongside and are reported with it.
struct AnimatorState {
    std::string name;
    std::vector<AnimationClip> clips;
    float speed = 1;
};

// The states an animator can play, set up in code by the templates that carry an animator. The animator enters
// the default state when it first becomes active without a state of its own.
struct AnimatorController {
    std::vector<AnimatorState> states;
    std::string defaultState;

    const AnimatorState* FindState(std::string_view name) const {
        for (const AnimatorState& s : states)
            if (s.name == name) return &s;
        return nullptr;
    }
};

}  // namespace engine
