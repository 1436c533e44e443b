#include "engine/anim/Tweens.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/SequenceState.h"
#include "engine/anim/ShakeTweenState.h"
#include "engine/anim/ValueTweenState.h"
#include "engine/core/Time.h"

#include <memory>

namespace engine {

Tween Tweens::Start(std::shared_ptr<TweenState> state) {
    AnimationSystem::Get().Tweens().Add(state, Time::FrameCount());
    return Tween(std::move(state));
}

template <TweenValue T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                 T end, float duration) {
    auto state = std::make_shared<ValueTweenState<T>>(std::move(getter), std::move(setter), end);
    state->duration = duration > 0 ? duration : 0.0f;
    return Start(std::move(state));
}

template Tween Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween Tweens::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween Tweens::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween Tweens::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Sequence Tweens::NewSequence() {
    auto state = std::make_shared<SequenceState>();
    AnimationSystem::Get().Tweens().Add(state, Time::FrameCount());
    return Sequence(std::move(state));
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    // A tween of nothing whose every loop ends with the call, so that loops repeat it.
    auto state = std::make_shared<ValueTweenState<float>>(nullptr, nullptr, 0.0f);
    state->duration = seconds > 0 ? seconds : 0.0f;
    state->ease = Ease::Linear;
    state->onStepComplete = std::move(callback);
    state->updateMode = realTime ? UpdateMode::RealTime : UpdateMode::GameTime;
    return Start(std::move(state));
}

Tween Tweens::Shake(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float duration,
                    Vector2 strength, int vibrato, float randomness, bool fadeOut) {
    auto get = [getter = std::move(getter)] {
        const Vector2 v = getter ? getter() : Vector2{};
        return Vector3{v.x, v.y, 0.0f};
    };
    auto set = [setter = std::move(setter)](Vector3 v) {
        if (setter) setter(Vector2{v.x, v.y});
    };
    auto state =
        std::make_shared<ShakeTweenState>(std::move(get), std::move(set), strength, vibrato, randomness, fadeOut);
    state->duration = duration > 0 ? duration : 0.0f;
    return Start(std::move(state));
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    auto state = std::make_shared<ShakeTweenState>(std::move(getter), std::move(setter),
                                                   Vector2{strength.x, strength.y}, vibrato, randomness, fadeOut);
    state->duration = duration > 0 ? duration : 0.0f;
    return Start(std::move(state));
}

int Tweens::Kill(const Object* target, bool complete) {
    return AnimationSystem::Get().Tweens().Kill(target, complete);
}

int Tweens::KillAll(bool complete) {
    return AnimationSystem::Get().Tweens().KillAll(complete);
}

bool Tweens::IsTweening(const Object* target) {
    return AnimationSystem::Get().Tweens().IsTweening(target);
}

size_t Tweens::ActiveCount() {
    return AnimationSystem::Get().Tweens().ActiveCount();
}

}  // namespace engine
