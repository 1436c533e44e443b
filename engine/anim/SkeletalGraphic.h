#pragma once

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/SkeletonDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What one track of a skeletal graphic plays.
struct SkeletonTrack {
    std::string animation;
    float duration = 0;
    bool loop = false;
    float time = 0;         // seconds since it was set; a one-shot holds at its duration
    bool complete = false;  // a one-shot reached its end
};

// Stand-in for a 2D skeletal-animation graphic: named animations set on numbered tracks, once or looping, on game
// time scaled by the graphic's own time scale. Nothing is drawn; what plays, and when it completes, is real. A
// complete event is raised when a one-shot animation reaches its end and each time a looping one ends a loop.
class SkeletalGraphic : public Component, public AnimationPlayer {
public:
    SkeletalGraphic() = default;
    explicit SkeletalGraphic(SkeletonDefinition definition) : definition_(std::move(definition)) {}
    // A copy has the definition and settings; it is set up afresh when it wakes.
    SkeletalGraphic(const SkeletalGraphic& other);

    const SkeletonDefinition& Definition() const { return definition_; }
    // Replaces what the graphic can play; it is set up again at its next Initialize.
    void SetDefinition(SkeletonDefinition definition);

    // Sets up playback: every track cleared, then track 0 plays the starting animation when there is one. A graphic
    // already set up is left as it is unless `overwrite`. Runs by itself when the component first becomes active.
    void Initialize(bool overwrite);
    bool IsValid() const { return run_->initialized; }
    const std::string& StartingAnimation() const { return definition_.startingAnimation; }
    bool HasAnimation(std::string_view name) const { return definition_.Find(name) != nullptr; }

    // Plays `animation` on `track` from its start; a name the definition lacks logs a warning and changes nothing.
    bool SetAnimation(int track, std::string_view animation, bool loop);
    // What the track plays, or none; valid until the tracks next change.
    const SkeletonTrack* GetCurrent(int track) const;
    void ClearTrack(int track);

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0.0f; }

    using CompleteListener = std::function<void(int track, const SkeletonTrack&)>;
    int AddCompleteListener(CompleteListener listener);
    void RemoveCompleteListener(int id);

    void AdvanceAnimation(float gameDelta, float realDelta) override;

private:
    void EngineEnable() final;
    void EngineDisable() final;

    struct Track {
        SkeletonTrack state;
        int64_t setFrame = -1;
        bool used = false;
        uint32_t version = 0;
    };
    void RaiseComplete(int track, const SkeletonTrack& state);

    SkeletonDefinition definition_;
    float timeScale_ = 1;
    struct Playback {
        bool initialized = false;
        std::vector<Track> tracks;
        std::vector<std::pair<int, CompleteListener>> listeners;
        int nextListenerId = 1;
    };
    RunTimeState<Playback> run_;
};

}  // namespace engine
