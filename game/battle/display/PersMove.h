#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// The movement stick of the battle display. Direction is the tank's move input, read every physics step.
class PersMove : public engine::Component {
public:
    PersMove() = default;
    PersMove(const PersMove&) = default;

    // The stick's offset from its centre over its travel, at most 1 long; (0, 0) at rest.
    engine::Vector2 Direction{0.0f, 0.0f};

    // Releases the stick: no input, knob back to the centre.
    void Reset() { Direction = {0.0f, 0.0f}; }
};
