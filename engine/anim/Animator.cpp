/*
 * Plays the states of a controller by name and reports the clip events that playback passes. Play
 * looks the state up and Enter restarts the playback record, which the animation system's calls to
 * AdvanceAnimation then move forward. That record is shared by the queries, the listeners and the
 * frame step, and its entry counter lets the step notice when a handler has entered a state
 * meanwhile.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <string>

namespace engine {

Animator::Animator(const Animator& other) = default;

void Animator::SetController(AnimatorController controller) {
    controller_ = std::move(controller);
    // The index refers to the old controller's states, so it must not outlive them. If the
    // animator is disabled here, the unset index makes EngineEnable enter the new default state
    // later.
    run_->current = -1;
    if (IsActiveAndEnabled() && !controller_.defaultState.empty()) Play(controller_.defaultState, 0, 0.0f);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer != -1 && layer != 0) {
        Log::Warning("Animator " + GetNode()->Name() + ": no layer " + std::to_string(layer));
        return;
    }
    const AnimatorState* found = controller_.FindState(state);
    if (found == nullptr) {
        Log::Warning("Animator " + GetNode()->Name() + ": no state \"" + std::string(state) + "\"");
        return;
    }
    const int index = static_cast<int>(found - controller_.states.data());
    if (normalizedTime == kKeepTime) {
        if (index == run_->current) return;
        normalizedTime = 0;
    }
    // The first clip's length stands for the whole state: 0.5 on a 2-second clip enters at 1
    // second. A state without clips enters at 0.
    const float length = found->clips.empty() ? 0.0f : found->clips.front().length;
    Enter(index, static_cast<double>(normalizedTime) * length);
}

void Animator::Enter(int stateIndex, double seconds) {
    run_->current = stateIndex;
    run_->time = seconds > 0 ? seconds : 0.0;
    run_->enteredFrame = Time::FrameCount();
    run_->freshEntry = true;
    // Counting entries rather than comparing indexes also catches a handler that restarts the same
    // state.
    ++run_->entryCount;
}

const AnimatorState* Animator::Current() const {
    if (run_->current < 0 || run_->current >= static_cast<int>(controller_.states.size())) return nullptr;
    return &controller_.states[static_cast<size_t>(run_->current)];
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* state = layer == 0 ? Current() : nullptr;
    if (state == nullptr) return info;
    info.name = state->name;
    info.speed = state->speed;
    if (!state->clips.empty()) {
        info.length = state->clips.front().length;
        info.loop = state->clips.front().loop;
    }
    // A state without length is over as soon as it is entered.
    info.normalizedTime = info.length > 0 ? static_cast<float>(run_->time / info.length) : 1.0f;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> clips;
    const AnimatorState* state = layer == 0 ? Current() : nullptr;
    if (state == nullptr) return clips;
    for (const AnimationClip& clip : state->clips)
        clips.push_back({clip, 1.0f});
    return clips;
}

int Animator::AddEventListener(EventListener listener) {
    const int id = run_->nextListenerId++;
    run_->listeners.emplace_back(id, std::move(listener));
    return id;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(run_->listeners, [id](const auto& entry) { return entry.first == id; });
}

void Animator::EngineEnable() {
    AnimationSystem::Get().AddPlayer(*this, *this);
    // Only an animator with no state enters the default; one that is enabled again resumes its
    // state at the time it had reached.
    if (run_->current < 0 && !controller_.defaultState.empty()) Play(controller_.defaultState, 0, 0.0f);
}

void Animator::EngineDisable() {
    // Looks the system up without Get, which would create a missing one just to remove a player
    // from it.
    if (Runtime* rt = Runtime::TryCurrent())
        if (auto* system = rt->FindService<AnimationSystem>()) system->RemovePlayer(*this);
}

void Animator::AdvanceAnimation(float gameDelta, float realDelta) {
    const AnimatorState* state = Current();
    if (state == nullptr || run_->enteredFrame >= Time::FrameCount()) return;
    const double step =
        static_cast<double>(updateMode_ == UpdateMode::RealTime ? realDelta : gameDelta) * speed_ * state->speed;
    // Returning before the fresh-entry flag is cleared keeps events at the entry time due through
    // a pause, until the first step that really moves time.
    if (step <= 0) return;
    const double from = run_->time;
    run_->time += step;
    const bool includeFrom = run_->freshEntry;
    run_->freshEntry = false;

    // Copies: a handler may replace the controller under us.
    std::vector<AnimationEvent> due;
    // Events are gathered clip by clip, so they are in time order within a clip but not merged
    // across the clips of a state.
    for (const AnimationClip& clip : state->clips)
        for (const AnimationEvent* e : clip.EventsBetween(from, run_->time, includeFrom))
            due.push_back(*e);
    const uint32_t entry = run_->entryCount;
    for (const AnimationEvent& e : due) {
        Raise(e);
        // A handler that played another state or switched us off ends this state's events.
        if (run_->entryCount != entry || !IsActiveAndEnabled()) break;
    }
}

void Animator::Raise(const AnimationEvent& event) {
    // Iterates over a copy because a listener may add or remove listeners. One removed during this
    // event still receives it, and one added first hears the next.
    auto listeners = run_->listeners;
    for (auto& [id, listener] : listeners)
        if (listener) listener(event);
}

}  // namespace engine
