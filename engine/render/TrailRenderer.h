#pragma once

#include "engine/core/RunTimeState.h"
#include "engine/render/Renderer.h"

#include <deque>

namespace engine {

// A trail left behind its moving node: after each frame's late update, while emitting, the node's world position
// is added when it lies at least the minimum vertex distance from the last point added; points older than the
// trail's time (game seconds) drop off, so a trail at rest shrinks away.
class TrailRenderer : public Renderer {
public:
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool v) { emitting_ = v; }
    const Color& StartColor() const { return startColor_; }
    void SetStartColor(const Color& c) { startColor_ = c; }
    const Color& EndColor() const { return endColor_; }
    void SetEndColor(const Color& c) { endColor_ = c; }
    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }

    // Removes every point.
    void Clear();
    int PositionCount() const { return static_cast<int>(recorded_->points.size()); }
    // Oldest first.
    Vector3 GetPosition(int index) const;

    void OnEnable() override;

protected:
    void WorldBox(Vector3& min, Vector3& max) const override;

private:
    void LateUpdate() override;

    struct Point {
        Vector3 position;
        double born;
    };
    float time_ = 5.0f;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    struct Recorded {
        std::deque<Point> points;
        Vector3 last{0, 0, 0};
        bool hasLast = false;
    };
    RunTimeState<Recorded> recorded_;
};

}  // namespace engine
