#pragma once

namespace engine {

// Shapes of a tween's progress. The "In" half accelerates from the start, the "Out" half decelerates into the end.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    OutBack,
    OutElastic,
    InOutElastic,
    OutBounce,
};

class Easing {
public:
    // What every new tween uses unless told otherwise: a quick start that settles softly into the end value.
    static constexpr Ease kDefault = Ease::OutQuad;

    // Eased progress for linear progress t in [0, 1]; 0 maps to 0 and 1 to 1. Back and elastic overshoot in
    // between.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
