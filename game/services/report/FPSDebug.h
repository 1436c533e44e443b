#pragma once

#include "engine/core/Component.h"

// A frame-rate display for development; it switches its object off as soon as it runs.
class FPSDebug : public engine::Component {
public:
    void Start() override;
};
