#pragma once

#include "engine/core/Component.h"

namespace engine {

// Where the player hears from (cameras carry one), and the master volume of everything heard.
class AudioListener : public Component {
public:
    // In [0, 1]; 1 until set.
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace engine
