#pragma once

#include "engine/core/Math.h"

#include <string>

// The floating damage numbers. For now only the entry point; without the display's component nothing is shown.
class TargetDamage {
public:
    static void Show(const std::string& /*text*/, const engine::Vector3& /*position*/, float /*scale*/) {}
};
