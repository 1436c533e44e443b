#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Object;
class TweenState;

// Every running root tween of one runtime, advanced once per frame. Tweens made during a frame wait for the next
// one. A tween whose target or owner has been destroyed is dropped without callbacks; one whose callback throws is
// logged and dropped.
class TweenManager {
public:
    TweenManager() = default;
    // Whatever still runs ends without callbacks: the runtime they would call into is going.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(std::shared_ptr<TweenState> tween, int64_t frame);
    void Update(float gameDelta, float realDelta, int64_t frame);

    // Each returns how many tweens it ended.
    int KillAll(bool complete);
    // Tweens with this target, and sequences with a part that has it.
    int Kill(const Object* target, bool complete);
    bool IsTweening(const Object* target) const;
    // Root tweens still running (a sequence counts once).
    size_t ActiveCount() const;

private:
    void Compact();

    std::vector<std::shared_ptr<TweenState>> tweens_;
    int updating_ = 0;
};

}  // namespace engine
