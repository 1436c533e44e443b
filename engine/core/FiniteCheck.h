#pragma once

#include "engine/core/Math.h"

#include <cmath>
#include <string>
#include <string_view>

namespace engine {

class Node;

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Vector3& v) {
    return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
}
inline bool IsFinite(const Quaternion& q) {
    return IsFinite(q.x) && IsFinite(q.y) && IsFinite(q.z) && IsFinite(q.w);
}

// "nan", "inf", "1.5"; vectors as "(x, y, z)", rotations as "(x, y, z, w)".
std::string FormatForLog(float v);
std::string FormatForLog(const Vector3& v);
std::string FormatForLog(const Quaternion& q);

// Logs at error level that `setter` of `node` refused `values`, once per node and setter: a game that feeds a NaN
// every frame gets one line, not fifty a second. Without a node (a world setting) every refusal is logged.
void LogNotFinite(const Node* node, std::string_view setter, std::string_view values);

// The guard at the top of every public setter whose numbers reach the transform or the simulation: true when all
// `values` are finite. Otherwise the refusal is logged and the setter must return without storing or passing on
// anything, so that one NaN never spreads through a parent's children or a Bullet island.
template <class... T>
bool AcceptFinite(const Node* node, std::string_view setter, const T&... values) {
    if ((IsFinite(values) && ...)) return true;
    std::string text;
    ((text += text.empty() ? "" : ", ", text += FormatForLog(values)), ...);
    LogNotFinite(node, setter, text);
    return false;
}

}  // namespace engine
