#pragma once

#include "engine/anim/ValueTweenState.h"

#include <vector>

namespace engine {

// A shake in the x-y plane around the value the tween starts from, ending back on it. The path runs through
// vibrato points per second: each lies roughly opposite the previous one (off by up to `randomness` degrees), at
// the full strength on each axis or, fading out, at a strength that falls to nothing by the end.
class ShakeTweenState final : public ValueTweenState<Vector3> {
public:
    ShakeTweenState(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector2 strength, int vibrato,
                    float randomness, bool fadeOut);

    const std::vector<Vector2>& Path() const { return path_; }

protected:
    void Startup() override;
    Vector3 ValueAt(float easedProgress) const override;

private:
    Vector2 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    std::vector<Vector2> path_;  // offsets from the start; first and last are zero
};

}  // namespace engine
