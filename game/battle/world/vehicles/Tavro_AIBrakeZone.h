#pragma once

#include "engine/core/Component.h"

// Marks a stretch of road where a driver should slow down to the target speed (km/h).
class Tavro_AIBrakeZone : public engine::Component {
public:
    float targetSpeed = 50.0f;
};
