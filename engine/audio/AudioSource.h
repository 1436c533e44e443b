#pragma once

#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"

#include <memory>

namespace engine {

// Plays a clip headless: nothing is heard, but the source plays for as long as the clip lasts at its pitch, on
// real time (unaffected by the game's time scale), and then stops by itself unless it loops. A source plays only
// while it is enabled on an active node: disabling it stops it, and enabling it again plays it when it plays on
// awake.
class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy has the original's settings and is not playing.
    AudioSource(const AudioSource&);

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // From the start of the clip; a source without clip, or one not enabled on an active node, does not play
    // (the latter logs a warning).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip.
    float PlaybackTime() const;

    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    float Volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    // Clamped to [-3, 3]; the clip runs at its absolute value.
    void SetPitch(float pitch);
    // 0 plays flat (2D), 1 fully placed in the world (3D).
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // Full volume within the minimum distance, no further fading beyond the maximum.
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float d);
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);

private:
    // Playing on awake and stopping belong to the engine: a subclass's OnEnable/OnDisable cannot skip them.
    void EngineEnable() final;
    void EngineDisable() final;
    // Carries the playback position up to the present real time.
    void Advance() const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;

    // Playback is worked out when asked, from the real time that passed since the last change.
    struct Playback {
        bool playing = false;
        double position = 0;  // seconds into the clip
        double stamp = 0;     // real time the position refers to
    };
    mutable RunTimeState<Playback> playback_;
};

}  // namespace engine
