#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"

#include <vector>

class MapActiveObject;
class WorldMissionController;
namespace engine {
class Node;
namespace ui {
class RectTransform;
}
}  // namespace engine

// A horizontal compass strip with a marker for every living mission target, placed by the target's bearing from
// the camera. Nothing in the battle initialises it yet, so it stays empty.
class RadarPanel : public engine::Component {
public:
    // ---- set in the template ----
    float MaxAngle = 70.0f;
    // The marker images, one parent per kind: primary targets to destroy, secondary ones, targets to keep alive.
    engine::Ref<engine::Node> RedParent;
    engine::Ref<engine::Node> OrangeParent;
    engine::Ref<engine::Node> GreedParent;

    void Init(WorldMissionController* missionController, engine::Node* cameraTransform);

    // Where on the strip a target lies: `forward` and `right` are the camera's ground-plane directions and
    // `toTarget` the ground-plane direction to the target, all normalised; the far edge at MaxAngle and beyond,
    // negative to the left.
    static float MarkerX(const engine::Vector3& forward, const engine::Vector3& right, const engine::Vector3& toTarget,
                         float maxAngle, float maxX);

    // The markers of living targets: primary, then secondary, then friendly.
    std::vector<engine::Vector2> GetMarkersPos() const;
    std::vector<engine::ui::RectTransform*> GetMarkersTransforms() const;

private:
    struct Marked {
        engine::Ref<MapActiveObject> object;
        engine::Ref<engine::ui::RectTransform> marker;
        // The pool it goes back to.
        int pool = 0;
    };
    void FixedUpdate() override;
    engine::ui::RectTransform* Take(int pool);

    struct Run {
        // Red, orange, green.
        std::vector<engine::Ref<engine::ui::RectTransform>> pools[3];
        // Primary, secondary, friendly.
        std::vector<Marked> marked[3];
        engine::Ref<engine::Node> camera;
        float maxX = 0.0f;
        bool initialized = false;
    };
    engine::RunTimeState<Run> _run;
};
