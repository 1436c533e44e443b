#pragma once

#include "engine/anim/TweenManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

#include <vector>

namespace engine {

class AnimationPlayer;
class Component;

// The runtime's animation module: in the frame's after-update phase it advances the tweens, then every enabled
// animation player (in the order they were enabled). Made on first use.
class AnimationSystem : public EngineService {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The current runtime's, created when missing.
    static AnimationSystem& Get();

    TweenManager& Tweens() { return tweens_; }

    // Players register while active and enabled; `component` is the player's own component.
    void AddPlayer(Component& component, AnimationPlayer& player);
    void RemovePlayer(const Component& component);
    size_t PlayerCount() const;

    // One frame's work (the hook calls it).
    void Step();

private:
    struct Entry {
        Ref<Component> component;
        AnimationPlayer* player = nullptr;  // null once removed
    };

    TweenManager tweens_;
    std::vector<Entry> players_;
    int stepping_ = 0;
    Subscription hook_;
};

}  // namespace engine
