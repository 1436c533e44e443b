#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class AudioSource;
}

// Scene-driven music: the first scene object carrying one becomes the persistent player; a later scene's music
// object hands its clip and volume to that player and then removes itself.
class MainMusic : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;
    // Start the music as soon as the object is created (scene data).
    bool PlayOnAwake = true;

    void Awake() override;

    // Applies the music switch of the player state to the persistent player.
    static void RefreshVolume();
    static bool Volume();
    static void SetVolume(bool on);

    static inline engine::Ref<MainMusic> me;
    static inline float _startVol = 1.0f;
    static inline std::function<void()> play;
    static inline std::function<void()> stop;
    static inline std::function<void(float)> setVolume;

    // No persistent player, as at the start of a run.
    static void ResetForTests();
};
