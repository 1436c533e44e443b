#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

// The floating damage numbers of the battle display.
class TargetDamage : public engine::Component {
public:
    TargetDamage() = default;
    TargetDamage(const TargetDamage&) = default;

    // Called by the display at every level start.
    void Init();
    // Raises a number at `position`; nothing without a display.
    static void Show(const std::string& text, const engine::Vector3& position, float scaleKoef);
};
