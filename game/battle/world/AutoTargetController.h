#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <vector>

class MapActiveObject;

// The aim assistant. For now only the entry points that the tank uses; its choice of targets comes with the
// auto-targeting, and until then it finds none, so guns aim straight along the targeting node.
class AutoTargetController : public engine::Component {
public:
    // The target that a machine aiming along `targeting` would take among `targets` within `distance`, or none.
    static MapActiveObject* GetTarget(const engine::Node* targeting,
                                      const std::vector<engine::Ref<MapActiveObject>>& targets, float distance,
                                      const MapActiveObject* asker);

    void ResetTarget() { PlayerCurrentTarget = nullptr; }

    engine::Ref<MapActiveObject> PlayerCurrentTarget;
};
