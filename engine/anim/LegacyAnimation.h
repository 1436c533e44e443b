#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The older single-clip player: a set of clips by name, one of them playing at a time on game time. A clip that
// does not loop stops by itself at its end; a looping one plays until stopped. Playing a clip always starts it
// from its beginning; a clip played during a frame starts counting in the next one.
class LegacyAnimation : public Component, public AnimationPlayer {
public:
    LegacyAnimation() = default;
    // The first clip is the default one.
    explicit LegacyAnimation(std::vector<AnimationClip> clips);
    // A copy has the clips and settings but plays nothing yet.
    LegacyAnimation(const LegacyAnimation& other);

    // Replaces a clip of the same name; the first clip added becomes the default when there is none.
    void AddClip(AnimationClip clip);
    const AnimationClip* GetClip(std::string_view name) const;
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    // The default clip, or none.
    const AnimationClip* Clip() const { return GetClip(defaultClip_); }
    void SetClip(std::string_view name) { defaultClip_ = std::string(name); }
    // Each time the component becomes active and enabled while nothing plays, it plays its default clip.
    bool PlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    // False when there is no such clip (nothing changes then).
    bool Play();
    bool Play(std::string_view clip);
    void Stop();
    void Stop(std::string_view clip);
    bool IsPlaying() const { return run_->playing >= 0; }
    bool IsPlaying(std::string_view clip) const;
    // Seconds into the playing clip.
    float Time() const { return static_cast<float>(run_->time); }

    void AdvanceAnimation(float gameDelta, float realDelta) override;

private:
    void EngineEnable() final;
    void EngineDisable() final;

    std::vector<AnimationClip> clips_;
    std::string defaultClip_;
    bool playAutomatically_ = true;
    struct Playback {
        int playing = -1;
        double time = 0;
        int64_t startedFrame = -1;
    };
    RunTimeState<Playback> run_;
};

}  // namespace engine
