#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

// The answer of a position sample or a mesh raycast.
struct NavMeshHit {
    Vector3 position{0.0f};
    Vector3 normal{0.0f};  // a raycast's blocking edge, pointing back at the ray; zero for a sample
    float distance = 0.0f;
    int32_t mask = 0;  // the area bit of the polygon found
    bool hit = false;
};

}  // namespace engine
