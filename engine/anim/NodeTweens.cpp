/*
 * Turns a node, an end value and a duration into a running tween of one transform property. Each
 * function picks the getter and setter for its property, and NodeTween wraps them in a
 * ValueTweenState, sets the node as target and hands the state to Tweens::Start. Rotations are
 * tweened as quaternions, the rest as vectors.
 */
#include "engine/anim/NodeTweens.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/ValueTweenState.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>

namespace engine {

namespace {

// std::invoke lets callers pass either member function pointers or lambdas for the getter and
// setter.
template <class T, class Get, class Set>
Tween NodeTween(Node* node, Get get, Set set, const T& end, float duration) {
    if (node == nullptr) return Tween();
    // The manager drops the tween once the node is destroyed; the Ref keeps a sequence that still holds this part
    // from ever reaching the node after that.
    Ref<Node> ref(node);
    auto state = std::make_shared<ValueTweenState<T>>([ref, get] { return ref ? std::invoke(get, *ref) : T{}; },
                                                      [ref, set](T v) {
                                                          if (ref) std::invoke(set, *ref, v);
                                                      },
                                                      end);
    // A negative or NaN duration fails the comparison and becomes 0.
    state->duration = duration > 0 ? duration : 0.0f;
    state->SetTarget(node);
    return Tweens::Start(std::move(state));
}

}  // namespace

Tween NodeTweens::Move(Node* node, const Vector3& position, float duration) {
    return NodeTween<Vector3>(node, &Node::Position, &Node::SetPosition, position, duration);
}

Tween NodeTweens::LocalMove(Node* node, const Vector3& localPosition, float duration) {
    return NodeTween<Vector3>(
        node, [](const Node& n) { return n.LocalPosition(); }, &Node::SetLocalPosition, localPosition, duration);
}

Tween NodeTweens::Rotate(Node* node, const Vector3& eulerDegrees, float duration) {
    // Whole turns are lost in the conversion: 360 degrees about an axis is the same rotation as 0,
    // so it can't be used to spin a node once around.
    return NodeTween<Quaternion>(node, &Node::Rotation, &Node::SetRotation, Quat::Euler(eulerDegrees), duration);
}

Tween NodeTweens::LocalRotate(Node* node, const Vector3& localEulerDegrees, float duration) {
    return NodeTween<Quaternion>(
        node, [](const Node& n) { return n.LocalRotation(); }, &Node::SetLocalRotation, Quat::Euler(localEulerDegrees),
        duration);
}

Tween NodeTweens::Scale(Node* node, const Vector3& localScale, float duration) {
    return NodeTween<Vector3>(
        node, [](const Node& n) { return n.LocalScale(); }, &Node::SetLocalScale, localScale, duration);
}

Tween NodeTweens::Scale(Node* node, float uniformScale, float duration) {
    // The axes all end at the same factor, so a node scaled (1, 2, 1) loses its uneven shape.
    return Scale(node, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}

}  // namespace engine
