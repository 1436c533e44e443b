#pragma once

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Color>;

// Making and controlling the current runtime's tweens. Every tween starts playing on game time with the default
// ease (Easing::kDefault) and counts from the frame after the one it was made in.
//
// Tweens made on bare callbacks take their owner first: the object those callbacks belong to (usually the component
// making the tween). The tween ends quietly, without callbacks, once the owner is destroyed. No owner (an empty
// Ref) logs an error and gives an empty handle: such a tween would call into whatever it captured for ever.
class Tweens {
public:
    // A tween of a value from what `getter` reads when the tween starts to `end`, written through `setter` at every
    // step. An int tween rounds to the nearest whole number.
    template <TweenValue T>
    static Tween To(const Ref<Object>& owner, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

    static Sequence NewSequence(const Ref<Object>& owner);

    // Calls `callback` once after `seconds` of game time, or of real time; with loops, again after every further
    // `seconds` (SetLoops(-1): until killed). Its completion runs after the last call.
    static Tween DelayedCall(const Ref<Object>& owner, float seconds, std::function<void()> callback,
                             bool realTime = false);

    // Shakes a value around where it stands and brings it back: `vibrato` moves per second, each up to `strength`
    // on x and y, turning up to `randomness` degrees (0..180) away from a straight back-and-forth, shrinking to
    // nothing when `fadeOut`. A 3D value shakes in its x-y plane. Linear unless another ease is set.
    static Tween Shake(const Ref<Object>& owner, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                       float duration, Vector2 strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true);
    static Tween Shake(const Ref<Object>& owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true);

    // Ends every tween with this target, and every sequence with a part that has it; returns how many ended.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    // Tweens still running; a sequence counts once.
    static size_t ActiveCount();

    // Puts a tween made by the node or widget shortcuts under the manager.
    static Tween Start(std::shared_ptr<TweenState> state);

private:
    // Gives the state its owner; false (with an error logged) when there is none.
    static bool Adopt(const Ref<Object>& owner, TweenState& state);
};

}  // namespace engine
