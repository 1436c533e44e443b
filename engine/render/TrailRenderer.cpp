#include "engine/render/TrailRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {0, 0, 0};
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::Clear() {
    points_.clear();
    hasLast_ = false;
}

void TrailRenderer::OnEnable() {
    // A trail switched off and on again does not draw a line across the gap.
    Clear();
}

void TrailRenderer::LateUpdate() {
    double now = engine::Time::GameTimeAsDouble();
    while (!points_.empty() && now - points_.front().born > time_)
        points_.pop_front();
    if (!emitting_) return;
    Vector3 p = GetNode()->Position();
    // Measured from the last point added, even after it has dropped off, so that a trail at rest dies away.
    if (hasLast_ && Vec3::Distance(last_, p) < minVertexDistance_) return;
    points_.push_back({p, now});
    last_ = p;
    hasLast_ = true;
}

void TrailRenderer::WorldBox(Vector3& min, Vector3& max) const {
    min = max = GetNode()->Position();
    for (const Point& p : points_) {
        min = glm::min(min, p.position);
        max = glm::max(max, p.position);
    }
    Vector3 pad(std::max(startWidth_, endWidth_) * 0.5f);
    min -= pad;
    max += pad;
}

}  // namespace engine
