/*
 * Builds tween states and hands them to the current runtime's tween manager. The factories that
 * work on callbacks follow one order: make the state, fill in its settings, let Adopt tie it to
 * its owner, then register it. When Adopt refuses, the state is freed without reaching the manager
 * and the caller gets an empty handle. The control functions at the end pass straight through to
 * the same manager.
 */
#include "engine/anim/Tweens.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/SequenceState.h"
#include "engine/anim/ShakeTweenState.h"
#include "engine/anim/ValueTweenState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <memory>

namespace engine {

Tween Tweens::Start(std::shared_ptr<TweenState> state) {
    // The manager gets a copy of the pointer and the handle takes the original, so both share one
    // state.
    AnimationSystem::Get().Tweens().Add(state, Time::FrameCount());
    return Tween(std::move(state));
}

bool Tweens::Adopt(const Ref<Object>& owner, TweenState& state) {
    if (!owner) {
        Log::Error("Tweens: a tween made on callbacks needs a live owner; none was made");
        return false;
    }
    // Sets the owner and no target, so Kill and IsTweening find a plain tween by an object only
    // once SetTarget has named it.
    state.SetOwner(owner.Get());
    return true;
}

// T is deduced from `end` alone, which lets callers pass lambdas for the two functions. It also
// means an end of 1 makes an int tween and 1.0f a float one.
template <TweenValue T>
Tween Tweens::To(const Ref<Object>& owner, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    auto state = std::make_shared<ValueTweenState<T>>(std::move(getter), std::move(setter), end);
    // Zero, negative and NaN lengths all become 0, and such a tween reaches its end on its first
    // step.
    state->duration = duration > 0 ? duration : 0.0f;
    return Adopt(owner, *state) ? Start(std::move(state)) : Tween();
}

// The template's body is visible only in this source file, so each type TweenValue admits needs an
// instantiation here; without it, callers elsewhere fail to link.
template Tween Tweens::To<float>(const Ref<Object>&, std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::To<int>(const Ref<Object>&, std::function<int()>, std::function<void(int)>, int, float);
template Tween Tweens::To<Vector2>(const Ref<Object>&, std::function<Vector2()>, std::function<void(Vector2)>, Vector2,
                                   float);
template Tween Tweens::To<Vector3>(const Ref<Object>&, std::function<Vector3()>, std::function<void(Vector3)>, Vector3,
                                   float);
template Tween Tweens::To<Color>(const Ref<Object>&, std::function<Color()>, std::function<void(Color)>, Color, float);

Sequence Tweens::NewSequence(const Ref<Object>& owner) {
    auto state = std::make_shared<SequenceState>();
    if (!Adopt(owner, *state)) return Sequence();
    // Registered while still empty. The manager passes over it until the next frame, which leaves
    // the rest of this one for adding parts.
    AnimationSystem::Get().Tweens().Add(state, Time::FrameCount());
    return Sequence(std::move(state));
}

Tween Tweens::DelayedCall(const Ref<Object>& owner, float seconds, std::function<void()> callback, bool realTime) {
    // A tween of nothing whose every loop ends with the call, so that loops repeat it.
    auto state = std::make_shared<ValueTweenState<float>>(nullptr, nullptr, 0.0f);
    state->duration = seconds > 0 ? seconds : 0.0f;
    state->ease = Ease::Linear;
    // Using the step callback leaves OnComplete free for the caller, since that setter replaces
    // whatever was there. With 2 seconds and SetLoops(3) the calls come at 2, 4 and 6 seconds.
    state->onStepComplete = std::move(callback);
    state->updateMode = realTime ? UpdateMode::RealTime : UpdateMode::GameTime;
    return Adopt(owner, *state) ? Start(std::move(state)) : Tween();
}

Tween Tweens::Shake(const Ref<Object>& owner, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    float duration, Vector2 strength, int vibrato, float randomness, bool fadeOut) {
    // Lifts the 2D value into the 3D form the shake state works on, with z at 0. An empty getter
    // reads as the zero vector.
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
    return Adopt(owner, *state) ? Start(std::move(state)) : Tween();
}

Tween Tweens::Shake(const Ref<Object>& owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    // Passes on only x and y of the strength: (3, 2, 9) shakes like (3, 2).
    auto state = std::make_shared<ShakeTweenState>(std::move(getter), std::move(setter),
                                                   Vector2{strength.x, strength.y}, vibrato, randomness, fadeOut);
    state->duration = duration > 0 ? duration : 0.0f;
    return Adopt(owner, *state) ? Start(std::move(state)) : Tween();
}

int Tweens::Kill(const Object* target, bool complete) {
    return AnimationSystem::Get().Tweens().Kill(target, complete);
}

int Tweens::KillAll(bool complete) {
    return AnimationSystem::Get().Tweens().KillAll(complete);
}

// Also true for a paused tween or one still in its delay.
bool Tweens::IsTweening(const Object* target) {
    return AnimationSystem::Get().Tweens().IsTweening(target);
}

size_t Tweens::ActiveCount() {
    return AnimationSystem::Get().Tweens().ActiveCount();
}

}  // namespace engine
