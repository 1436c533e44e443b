#include "engine/render/TrailRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {0, 0, 0};
    return recorded_->points[static_cast<size_t>(index)].position;
}

void TrailRenderer::Clear() {
    recorded_->points.clear();
    recorded_->hasLast = false;
}

void TrailRenderer::OnEnable() {
    // A trail switched off and on again does not draw a line across the gap.
    Clear();
}

void TrailRenderer::LateUpdate() {
    double now = engine::Time::GameTimeAsDouble();
    while (!recorded_->points.empty() && now - recorded_->points.front().born > time_)
        recorded_->points.pop_front();
    if (!emitting_) return;
    Vector3 p = GetNode()->Position();
    // Measured from the last point added, even after it has dropped off, so that a trail at rest dies away.
    if (recorded_->hasLast && Vec3::Distance(recorded_->last, p) < minVertexDistance_) return;
    recorded_->points.push_back({p, now});
    recorded_->last = p;
    recorded_->hasLast = true;
}

void TrailRenderer::WorldBox(Vector3& min, Vector3& max) const {
    min = max = GetNode()->Position();
    for (const Point& p : recorded_->points) {
        min = glm::min(min, p.position);
        max = glm::max(max, p.position);
    }
    Vector3 pad(std::max(startWidth_, endWidth_) * 0.5f);
    min -= pad;
    max += pad;
}

}  // namespace engine
