#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <cstdint>

// Marks a border trigger of the battle area and what crossing it does.
class WorldBorder : public engine::Component {
public:
    enum class BorderType : int32_t { Death = 0, Return = 1, Leave = 2 };

    BorderType Type = BorderType::Death;
    engine::Ref<engine::Node> ReturnTarget;

    // Where a returning tank is steered; the zero point without a target.
    engine::Vector3 ReturnPoint() const;
};
