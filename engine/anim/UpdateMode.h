#pragma once

namespace engine {

// Which clock drives a tween or an animation: game time stands still at time scale 0, real time never does.
enum class UpdateMode {
    GameTime,  // the frame's scaled delta
    RealTime,  // the frame's unscaled delta
};

}  // namespace engine
