#pragma once

#include "engine/core/Component.h"

#include <vector>

// Counts the frame rate of ten half seconds of real time after it starts, then removes its object. The values
// stay here; nothing sends them.
class FPSAnalitics : public engine::Component {
public:
    static constexpr int Periods = 10;
    static constexpr float Period = 0.5f;

    void Start() override;
    void Update() override;

    const std::vector<int>& Values() const { return values; }

private:
    int frames = 0;
    float periodEnd = 0.0f;
    std::vector<int> values;
};
