/*
 * Keeps the running root tweens in one list and moves each on by the frame's game or real time.
 * Ended tweens and those taken into a sequence stay in the list until Compact erases them, so
 * lookups and updates test Running first. Callbacks may add or kill tweens in the middle of
 * Update, and a depth counter holds back the erasing until that pass is over.
 */
#include "engine/anim/TweenManager.h"

#include "engine/anim/TweenState.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

namespace {
bool Running(const std::shared_ptr<TweenState>& t) {
    return t->IsAlive() && !t->IsNested();
}
}  // namespace

TweenManager::~TweenManager() {
    for (auto& t : tweens_)
        t->KillQuietly();
}

void TweenManager::Add(std::shared_ptr<TweenState> tween, int64_t frame) {
    tween->createdFrame = frame;
    tweens_.push_back(std::move(tween));
}

void TweenManager::Update(float gameDelta, float realDelta, int64_t frame) {
    ++updating_;
    // Tweens added by callbacks during this pass land past `count` and start next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback that adds a tween can reallocate the list, and the
        // state has to outlive its own Advance.
        std::shared_ptr<TweenState> t = tweens_[i];
        // A tween made in frame 10 is skipped in that frame and first moves in frame 11.
        if (!Running(t) || t->paused || t->createdFrame >= frame) continue;
        // Tested before the delta, so that a tween on a destroyed object is dropped even while
        // game time stands still.
        if (t->HasLostOwnerOrTarget()) {
            t->KillQuietly();
            continue;
        }
        const float delta = t->updateMode == UpdateMode::RealTime ? realDelta : gameDelta;
        if (delta <= 0.0f) continue;
        try {
            t->Advance(delta);
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween callback failed: ") + e.what());
            t->KillQuietly();
        } catch (...) {
            Log::Error("Tween callback failed");
            t->KillQuietly();
        }
    }
    --updating_;
    Compact();
}

void TweenManager::Compact() {
    // A Kill called from a tween's callback gets here in mid-pass, and erasing then would shift
    // the indices Update is still walking.
    if (updating_ > 0) return;
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return !Running(t); });
}

int TweenManager::KillAll(bool complete) {
    int ended = 0;
    // Completions may start new tweens; those are not part of "all" and keep running.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> t = tweens_[i];
        if (!Running(t)) continue;
        if (complete)
            t->Complete();
        else
            t->Kill();
        ++ended;
    }
    Compact();
    return ended;
}

int TweenManager::Kill(const Object* target, bool complete) {
    // Null does not stand for tweens without a target; it matches nothing.
    if (target == nullptr) return 0;
    int ended = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> t = tweens_[i];
        if (!Running(t) || !t->UsesTarget(target)) continue;
        if (complete)
            t->Complete();
        else
            t->Kill();
        ++ended;
    }
    Compact();
    return ended;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (target == nullptr) return false;
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const std::shared_ptr<TweenState>& t) { return Running(t) && t->UsesTarget(target); });
}

size_t TweenManager::ActiveCount() const {
    // Paused tweens and those waiting out a delay count too.
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), Running));
}

}  // namespace engine
