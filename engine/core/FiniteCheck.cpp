/*
 * Turns values into log text and reports setters that refused a non-finite value. Each node
 * remembers the setter names already reported, so a bad value arriving every frame logs one error
 * per setter, not one per frame.
 */
#include "engine/core/FiniteCheck.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string FormatForLog(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

std::string FormatForLog(const Vector3& v) {
    return "(" + FormatForLog(v.x) + ", " + FormatForLog(v.y) + ", " + FormatForLog(v.z) + ")";
}

std::string FormatForLog(const Quaternion& q) {
    return "(" + FormatForLog(q.x) + ", " + FormatForLog(q.y) + ", " + FormatForLog(q.z) + ", " + FormatForLog(q.w) +
           ")";
}

void LogNotFinite(const Node* node, std::string_view setter, std::string_view values) {
    std::string text(setter);
    // Without a node there is nowhere to remember the setter, so every such call logs.
    if (node) {
        auto& refused = node->refusedSetters_;
        if (std::find(refused.begin(), refused.end(), setter) != refused.end()) return;
        refused.emplace_back(setter);
        text += " of '" + node->Name() + "'";
    }
    Log::Error(text + " refused: not finite " + std::string(values));
}

}  // namespace engine
