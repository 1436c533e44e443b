#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/RunTimeState.h"
#include "engine/nav/NavMeshGeometry.h"

#include <optional>

namespace engine {

// A shape that, while enabled on an active node, is cut out of the navigation mesh (with the agent radius kept
// clear around it), so that paths go round it. Changes take effect at the end of the frame (destruction comes
// after that, so a destroyed obstacle's cut goes at the end of the next frame); a moving obstacle is cut again once
// it has moved or turned past a small threshold. Shapes are in node space: a box of Size() around
// Center(), or an upright capsule of Radius() and Height(), cut out as the cylinder around it (the node's scale
// applies as to colliders).
class NavObstacle : public Component {
public:
    enum class ObstacleShape { Box, Capsule };

    static constexpr float kMoveThreshold = 0.1f;  // metres
    static constexpr float kTurnThreshold = 1.0f;  // degrees

    NavObstacle() = default;
    NavObstacle(const NavObstacle&);

    ObstacleShape Shape() const { return shape_; }
    void SetShape(ObstacleShape shape);
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);

    // The volume the obstacle cuts out at its node's present pose.
    NavVolume Volume() const;

private:
    // Carving registration belongs to the engine: a subclass's OnEnable/OnDisable cannot skip it.
    void EngineEnable() final;
    void EngineDisable() final;
    friend class NavMeshService;
    // Called by the service at the end of a frame: true when the cut-out must be made again, which it records.
    bool TakeCarvingChange();
    void ShapeChanged() { carving_->carved.reset(); }

    ObstacleShape shape_ = ObstacleShape::Box;
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;

    // The hole this obstacle cut into the mesh, and the pose it was cut at.
    struct Carving {
        std::optional<NavVolume> carved;
        Vector3 carvedPosition{0.0f};
        Quaternion carvedRotation{1, 0, 0, 0};
        Vector3 carvedScale{1.0f};
    };
    RunTimeState<Carving> carving_;
};

}  // namespace engine
