/*
 * Edits a line's points by index and computes the world-space box that encloses them, line width
 * included.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line; shrinking drops points from the end.
    positions_.resize(static_cast<size_t>(std::max(0, count)), Vector3(0, 0, 0));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {0, 0, 0};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= PositionCount()) return;
    positions_[static_cast<size_t>(index)] = p;
}

void LineRenderer::WorldBox(Vector3& min, Vector3& max) const {
    if (positions_.empty()) {
        min = max = GetNode()->Position();
        return;
    }
    // Starts inverted, so the first point sets both corners.
    min = Vector3(INFINITY);
    max = Vector3(-INFINITY);
    for (const Vector3& p : positions_) {
        Vector3 w = useWorldSpace_ ? p : GetNode()->TransformPoint(p);
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
    // Half the wider end, on every axis: widths 1 and 3 pad by 1.5.
    Vector3 pad(std::max(startWidth_, endWidth_) * 0.5f);
    min -= pad;
    max += pad;
}

}  // namespace engine
