/*
 * Plays one clip at a time from a named list, holding the playback position as an index, a time
 * and the frame it began. Enabling registers the component with the AnimationSystem and may begin
 * the default clip, and disabling unregisters it. AdvanceAnimation then moves the time on and
 * stops a clip that has run out.
 */
#include "engine/anim/LegacyAnimation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Time.h"

namespace engine {

LegacyAnimation::LegacyAnimation(std::vector<AnimationClip> clips) {
    for (AnimationClip& clip : clips)
        AddClip(std::move(clip));
}

LegacyAnimation::LegacyAnimation(const LegacyAnimation& other) = default;

void LegacyAnimation::AddClip(AnimationClip clip) {
    if (defaultClip_.empty()) defaultClip_ = clip.name;
    for (AnimationClip& existing : clips_)
        if (existing.name == clip.name) {
            // Replacing in place keeps the clip's index, so playback that points at it goes on
            // with the new clip.
            existing = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

const AnimationClip* LegacyAnimation::GetClip(std::string_view name) const {
    for (const AnimationClip& clip : clips_)
        if (clip.name == name) return &clip;
    return nullptr;
}

bool LegacyAnimation::Play() {
    return Play(defaultClip_);
}

bool LegacyAnimation::Play(std::string_view name) {
    const AnimationClip* clip = GetClip(name);
    if (clip == nullptr) return false;
    // An index stays right when AddClip grows the vector, where a pointer could dangle.
    run_->playing = static_cast<int>(clip - clips_.data());
    run_->time = 0;
    run_->startedFrame = Time::FrameCount();
    return true;
}

void LegacyAnimation::Stop() {
    run_->playing = -1;
    run_->time = 0;
}

void LegacyAnimation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
    return run_->playing >= 0 && clips_[static_cast<size_t>(run_->playing)].name == name;
}

void LegacyAnimation::EngineEnable() {
    AnimationSystem::Get().AddPlayer(*this, *this);
    // Disabling leaves the playback as it is, so a clip cut off by it goes on from the same time
    // here.
    if (playAutomatically_ && !IsPlaying()) Play();
}

void LegacyAnimation::EngineDisable() {
    if (Runtime* rt = Runtime::TryCurrent())
        if (auto* system = rt->FindService<AnimationSystem>()) system->RemovePlayer(*this);
}

void LegacyAnimation::AdvanceAnimation(float gameDelta, float /*realDelta*/) {
    if (run_->playing < 0 || run_->startedFrame >= Time::FrameCount() || gameDelta <= 0) return;
    const AnimationClip& clip = clips_[static_cast<size_t>(run_->playing)];
    run_->time += gameDelta;
    // The tolerance absorbs rounding in the summed steps: a clip of length 1 ends at 0.9999995.
    if (!clip.loop && run_->time >= static_cast<double>(clip.length) - 1e-6) Stop();
}

}  // namespace engine
