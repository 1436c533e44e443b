#pragma once

#include "engine/core/Component.h"

// A sprite that always shows the camera the same face.
class Billboard : public engine::Component {
public:
    void LateUpdate() override;
};
