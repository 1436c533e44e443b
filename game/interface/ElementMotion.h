#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <functional>

// One move, scale or fade of a show/hide animator, on real time: the value heads for its target at the constant
// speed that covers the distance in `duration`, one step per frame, and may then swing about the target with a
// linearly decaying overshoot. An alpha is carried in x.
struct ElementMotion {
    enum class Property { Position, Scale, Alpha };

    Property property = Property::Position;
    std::function<engine::Vector3()> read;
    std::function<void(const engine::Vector3&)> write;
    engine::Vector3 target{0, 0, 0};
    float duration = 0.5f;
    bool elastic = false;
    float elasticTime = 0.5f;
    // Steps at the end of each frame instead of after the update phase.
    bool atEndOfFrame = false;
    std::function<void()> onEnd;

    static engine::Routine Run(ElementMotion motion);

private:
    // Whether a swing is worth another frame: over 1 unit for a position, over 0.01 for a scale; an alpha's is
    // compared signed, so that a fade-out never overshoots.
    bool SwingAbove(const engine::Vector3& swing) const;
};
