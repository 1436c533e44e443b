#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

namespace engine {

class Node;

// Tweens of a node's transform. The node is the target: the tween ends quietly when the node is destroyed, and
// Tweens::Kill(node) stops it. A null node gives an empty handle.
class NodeTweens {
public:
    static Tween Move(Node* node, const Vector3& position, float duration);
    static Tween LocalMove(Node* node, const Vector3& localPosition, float duration);
    // Turns the shorter way to the rotation of these Euler angles (degrees).
    static Tween Rotate(Node* node, const Vector3& eulerDegrees, float duration);
    static Tween LocalRotate(Node* node, const Vector3& localEulerDegrees, float duration);
    static Tween Scale(Node* node, const Vector3& localScale, float duration);
    static Tween Scale(Node* node, float uniformScale, float duration);
};

}  // namespace engine
