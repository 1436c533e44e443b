#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"

// The training ground's arrow: it stands at the player's tank and points to the nearest of the current step's
// targets, and it shows only while none of them is on screen.
class PolygonTutorialTargetArrow : public engine::Component {
public:
    struct TargetInfo {
        engine::Ref<engine::Node> Target;
        engine::Ref<engine::Node> gameObject;
        // The first renderer under the target: it tells whether the target is on screen.
        engine::Ref<engine::Renderer> renderer;
        // None for a plain point such as a waypoint.
        engine::Ref<MapActiveObject> mapActiveObject;
    };

    // ---- set in the scene data ----
    engine::Ref<engine::Renderer> image;
    engine::Ref<engine::Node> arrow;
    engine::Ref<engine::Node> arrowBase;

    bool active = false;
    std::vector<TargetInfo> targets;
    engine::Ref<engine::Node> cameraTransform;

    void Show(const std::vector<engine::Node*>& targetTransforms);
    void Hide();
    // Points the arrow for this frame; runs every frame while the arrow is up.
    void Refresh();

    void Update() override;
};
