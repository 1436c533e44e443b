#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SkeletalClip {
    std::string name;
    float duration = 0;  // seconds
};

// What a 2D skeletal graphic can play: its named animations with their durations, and the one it starts with.
struct SkeletonDefinition {
    std::vector<SkeletalClip> animations;
    std::string startingAnimation;
    bool startingLoop = false;

    const SkeletalClip* Find(std::string_view name) const {
        for (const SkeletalClip& a : animations)
            if (a.name == name) return &a;
        return nullptr;
    }
};

}  // namespace engine
