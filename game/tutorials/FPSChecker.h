#pragma once

#include "engine/core/Component.h"

#include <array>
#include <cstdint>

// The frame rate over the last ten frames, on real time.
class FPSChecker : public engine::Component {
public:
    int32_t counter = 0;
    std::array<float, 10> FPS{};
    float lastFpsCheck = 0.0f;

    // The mean of the ten slots; slots not yet filled count as 0.
    float AvgFPS() const;

    void Start() override;
    void LateUpdate() override;
};
