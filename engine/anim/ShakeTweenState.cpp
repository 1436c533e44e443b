/*
 * Shakes a vector along a random zigzag of x-y offsets. Startup builds the path once the start
 * value is known, and ValueAt interpolates between two neighbouring points and adds the result to
 * that start value. The strength, vibrato and randomness are read in Startup alone.
 */
#include "engine/anim/ShakeTweenState.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

ShakeTweenState::ShakeTweenState(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector2 strength,
                                 int vibrato, float randomness, bool fadeOut)
    : ValueTweenState<Vector3>(std::move(getter), std::move(setter), Vector3{}),
      strength_(strength),
      vibrato_(vibrato),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut) {
    // A shake wobbles evenly over its time; the usual soft end would bunch the wobbles at the start.
    ease = Ease::Linear;
}

void ShakeTweenState::Startup() {
    ValueTweenState<Vector3>::Startup();
    to_ = from_;
    // Vibrato 10 over 0.5 seconds gives 5 segments and 6 points. At least 2 segments leave one
    // inner point to swing to.
    const int segments = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato_) * duration)));
    path_.assign(static_cast<size_t>(segments) + 1, Vector2{0, 0});
    float angle = Random::Range(0.0f, 360.0f);
    for (int k = 1; k < segments; ++k) {
        // Randomness 0 swings back and forth along one line; 90 turns by 90 to 270 degrees.
        if (k > 1) angle += 180.0f + Random::Range(-randomness_, randomness_);
        // With 5 segments the fading shares run 0.8, 0.6, 0.4, 0.2.
        const float share = fadeOut_ ? 1.0f - static_cast<float>(k) / static_cast<float>(segments) : 1.0f;
        const float radians = angle * Mathf::Deg2Rad;
        path_[static_cast<size_t>(k)] = {std::cos(radians) * strength_.x * share,
                                         std::sin(radians) * strength_.y * share};
    }
}

Vector3 ShakeTweenState::ValueAt(float easedProgress) const {
    if (path_.size() < 2) return from_;
    const float segments = static_cast<float>(path_.size() - 1);
    const float s = std::clamp(easedProgress, 0.0f, 1.0f) * segments;
    // At progress 1 the plain index would be the last point, with no neighbour after it. With 5
    // segments, s = 5 gives k = 4 and a fraction of 1, which is that last point.
    const size_t k = std::min(static_cast<size_t>(s), path_.size() - 2);
    const Vector2 offset = TweenLerp(path_[k], path_[k + 1], s - static_cast<float>(k));
    return from_ + Vector3{offset.x, offset.y, 0.0f};
}

}  // namespace engine
