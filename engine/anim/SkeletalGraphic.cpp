/*
 * Runs named animations as timers on numbered tracks and tells listeners when one completes.
 * Enabling registers the graphic with the AnimationSystem and sets up the starting animation.
 * SetAnimation fills a track, AdvanceAnimation moves its time on and counts the ends passed, and
 * RaiseComplete reports each of them. Listeners may change tracks or listeners during a report, so
 * the code works on copies and looks tracks up again afterwards.
 */
#include "engine/anim/SkeletalGraphic.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
// A huge step over a tiny looping animation reports at most this many of its loops.
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

SkeletalGraphic::SkeletalGraphic(const SkeletalGraphic& other) = default;

void SkeletalGraphic::SetDefinition(SkeletonDefinition definition) {
    definition_ = std::move(definition);
    // Tracks already playing go on with their copied name and duration until the graphic is set up
    // again.
    run_->initialized = false;
}

void SkeletalGraphic::Initialize(bool overwrite) {
    if (run_->initialized && !overwrite) return;
    run_->initialized = true;
    // Listeners are kept, so they also hear the animations set from here on.
    run_->tracks.clear();
    if (!definition_.startingAnimation.empty())
        SetAnimation(0, definition_.startingAnimation, definition_.startingLoop);
}

bool SkeletalGraphic::SetAnimation(int track, std::string_view animation, bool loop) {
    const SkeletalClip* clip = definition_.Find(animation);
    if (track < 0 || clip == nullptr) {
        Log::Warning("Skeleton " + GetNode()->Name() + ": no animation \"" + std::string(animation) + "\" for track " +
                     std::to_string(track));
        return false;
    }
    // Growing the list fills gaps with unused tracks: setting track 2 first creates 0 and 1, for
    // which GetCurrent gives nullptr. It can also move the tracks in memory.
    if (static_cast<size_t>(track) >= run_->tracks.size()) run_->tracks.resize(static_cast<size_t>(track) + 1);
    Track& t = run_->tracks[static_cast<size_t>(track)];
    t.state = SkeletonTrack{clip->name, clip->duration, loop, 0.0f, false};
    // The track starts counting in a later frame, so the rest of this one does not eat into the
    // animation.
    t.setFrame = Time::FrameCount();
    t.used = true;
    ++t.version;
    return true;
}

const SkeletonTrack* SkeletalGraphic::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= run_->tracks.size()) return nullptr;
    const Track& t = run_->tracks[static_cast<size_t>(track)];
    return t.used ? &t.state : nullptr;
}

void SkeletalGraphic::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= run_->tracks.size()) return;
    // The slot stays, so the numbers of the other tracks keep their meaning.
    run_->tracks[static_cast<size_t>(track)].used = false;
    ++run_->tracks[static_cast<size_t>(track)].version;
}

int SkeletalGraphic::AddCompleteListener(CompleteListener listener) {
    // Ids count up and are not handed out again, so a stale id can't remove a newer listener.
    const int id = run_->nextListenerId++;
    run_->listeners.emplace_back(id, std::move(listener));
    return id;
}

void SkeletalGraphic::RemoveCompleteListener(int id) {
    std::erase_if(run_->listeners, [id](const auto& entry) { return entry.first == id; });
}

void SkeletalGraphic::EngineEnable() {
    AnimationSystem::Get().AddPlayer(*this, *this);
    // After a disable and enable the tracks go on where they were instead of starting over.
    Initialize(false);
}

void SkeletalGraphic::EngineDisable() {
    // Unlike enabling, this looks the system up without requiring it, as the runtime or the system
    // may already be gone.
    if (Runtime* rt = Runtime::TryCurrent())
        if (auto* system = rt->FindService<AnimationSystem>()) system->RemovePlayer(*this);
}

void SkeletalGraphic::AdvanceAnimation(float gameDelta, float /*realDelta*/) {
    const float step = gameDelta * timeScale_;
    if (step <= 0) return;
    const int64_t frame = Time::FrameCount();
    for (size_t i = 0; i < run_->tracks.size(); ++i) {
        Track& t = run_->tracks[i];
        if (!t.used || t.setFrame >= frame || t.state.complete) continue;
        const float before = t.state.time;
        t.state.time += step;
        int ends = 0;
        if (!t.state.loop) {
            // The time is held exactly at the duration, and the complete flag skips the track in
            // later frames, so the end is reported once.
            if (t.state.time >= t.state.duration - 1e-6f) {
                t.state.time = t.state.duration;
                t.state.complete = true;
                ends = 1;
            }
        } else if (t.state.duration > 0) {
            // A looping track's time keeps growing, and the ends are the whole loops passed in the
            // step: duration 1, from 0.9 to 2.1, gives 2 - 0 = 2. The same tolerance on both sides
            // keeps an end counted slightly early from being counted again.
            ends = static_cast<int>(std::floor(t.state.time / t.state.duration + 1e-6f) -
                                    std::floor(before / t.state.duration + 1e-6f));
        }
        const uint32_t version = t.version;
        // A listener may overwrite this track or resize the vector, so the reports use a copy and
        // t is not touched after the first call.
        const SkeletonTrack report = t.state;
        for (int k = 0; k < ends && k < kMaxLoopsPerStep; ++k) {
            RaiseComplete(static_cast<int>(i), report);
            // A listener that set another animation or cleared the track ends this one's reports.
            if (i >= run_->tracks.size() || run_->tracks[i].version != version) break;
        }
    }
}

void SkeletalGraphic::RaiseComplete(int track, const SkeletonTrack& state) {
    // A listener removed during the event still gets this report, and one added waits for the
    // next.
    auto listeners = run_->listeners;
    for (auto& [id, listener] : listeners)
        if (listener) listener(track, state);
}

}  // namespace engine
