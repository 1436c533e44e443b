#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

// A polyline through its points, in world space or (useWorldSpace off) in its node's space, with colour and width
// running from start to end.
class LineRenderer : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    // An index outside the points is ignored.
    void SetPosition(int index, const Vector3& p);
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    const std::vector<Vector3>& Positions() const { return positions_; }

    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool v) { useWorldSpace_ = v; }
    const Color& StartColor() const { return startColor_; }
    void SetStartColor(const Color& c) { startColor_ = c; }
    const Color& EndColor() const { return endColor_; }
    void SetEndColor(const Color& c) { endColor_ = c; }
    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }

protected:
    void WorldBox(Vector3& min, Vector3& max) const override;

private:
    std::vector<Vector3> positions_{{0, 0, 0}, {0, 0, 1}};
    bool useWorldSpace_ = true;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
};

}  // namespace engine
