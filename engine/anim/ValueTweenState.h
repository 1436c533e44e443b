#pragma once

#include "engine/anim/TweenState.h"
#include "engine/core/Math.h"

#include <cmath>
#include <functional>
#include <utility>

namespace engine {

// Interpolation of each tweenable kind. Unclamped, so overshooting eases overshoot the value too.
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline int TweenLerp(int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}
inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}
// The shorter way round.
inline Quaternion TweenLerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

// A tween of one value between a getter and a setter: the start is read when the tween first runs.
template <class T>
class ValueTweenState : public TweenState {
public:
    ValueTweenState(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), to_(std::move(end)) {}

    const T& From() const { return from_; }
    const T& To() const { return to_; }

protected:
    void Startup() override {
        if (getter_) from_ = getter_();
    }
    void Apply(float easedProgress) override {
        if (setter_) setter_(ValueAt(easedProgress));
    }
    virtual T ValueAt(float easedProgress) const { return TweenLerp(from_, to_, easedProgress); }

    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T from_{};
    T to_{};
};

}  // namespace engine
