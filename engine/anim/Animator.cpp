#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

#include <string>

namespace engine {

Animator::Animator(const Animator& other)
    : Component(other),
      AnimationPlayer(other),
      controller_(other.controller_),
      speed_(other.speed_),
      updateMode_(other.updateMode_),
      listeners_(other.listeners_),
      nextListenerId_(other.nextListenerId_) {}

void Animator::SetController(AnimatorController controller) {
    controller_ = std::move(controller);
    current_ = -1;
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
        if (index == current_) return;
        normalizedTime = 0;
    }
    const float length = found->clips.empty() ? 0.0f : found->clips.front().length;
    Enter(index, static_cast<double>(normalizedTime) * length);
}

void Animator::Enter(int stateIndex, double seconds) {
    current_ = stateIndex;
    time_ = seconds > 0 ? seconds : 0.0;
    enteredFrame_ = Time::FrameCount();
    freshEntry_ = true;
    ++entryCount_;
}

const AnimatorState* Animator::Current() const {
    if (current_ < 0 || current_ >= static_cast<int>(controller_.states.size())) return nullptr;
    return &controller_.states[static_cast<size_t>(current_)];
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
    info.normalizedTime = info.length > 0 ? static_cast<float>(time_ / info.length) : 1.0f;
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
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Animator::OnEnable() {
    AnimationSystem::Get().AddPlayer(*this, *this);
    if (current_ < 0 && !controller_.defaultState.empty()) Play(controller_.defaultState, 0, 0.0f);
}

void Animator::OnDisable() {
    if (Runtime* rt = Runtime::TryCurrent())
        if (auto* system = rt->FindService<AnimationSystem>()) system->RemovePlayer(*this);
}

void Animator::AdvanceAnimation(float gameDelta, float realDelta) {
    const AnimatorState* state = Current();
    if (state == nullptr || enteredFrame_ >= Time::FrameCount()) return;
    const double step =
        static_cast<double>(updateMode_ == UpdateMode::RealTime ? realDelta : gameDelta) * speed_ * state->speed;
    if (step <= 0) return;
    const double from = time_;
    time_ += step;
    const bool includeFrom = freshEntry_;
    freshEntry_ = false;

    // Copies: a handler may replace the controller under us.
    std::vector<AnimationEvent> due;
    for (const AnimationClip& clip : state->clips)
        for (const AnimationEvent* e : clip.EventsBetween(from, time_, includeFrom))
            due.push_back(*e);
    const uint32_t entry = entryCount_;
    for (const AnimationEvent& e : due) {
        Raise(e);
        // A handler that played another state or switched us off ends this state's events.
        if (entryCount_ != entry || !IsActiveAndEnabled()) break;
    }
}

void Animator::Raise(const AnimationEvent& event) {
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners)
        if (listener) listener(event);
}

}  // namespace engine
