#pragma once

#include "engine/core/Component.h"

namespace Korvalde::Content {

// Stands in for a scene's own controller until that scene's contents exist: once the scene has started, the
// loading overlay goes.
class SceneReady : public engine::Component {
public:
    void Start() override;
};

}  // namespace Korvalde::Content
