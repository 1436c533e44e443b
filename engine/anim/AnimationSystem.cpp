/*
 * Once per frame a hook runs Step, which updates the tweens and then advances the registered
 * players with the same two deltas. Components enter and leave the player list through AddPlayer
 * and RemovePlayer, even from handlers running inside that pass. A counter marks the pass as
 * running, so removals then only blank their entry and the sweep at its end drops it.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

namespace engine {

AnimationSystem::AnimationSystem() {
    hook_ = Runtime::Current().AddHook(FrameStage::Animation, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() {}

AnimationSystem& AnimationSystem::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* system = rt.FindService<AnimationSystem>()) return *system;
    return rt.AddService(std::make_unique<AnimationSystem>());
}

void AnimationSystem::AddPlayer(Component& component, AnimationPlayer& player) {
    for (const Entry& e : players_)
        if (e.player == &player) return;
    players_.push_back({Ref<Component>(&component), &player});
}

void AnimationSystem::RemovePlayer(const Component& component) {
    for (Entry& e : players_)
        if (e.component.Get() == &component) e.player = nullptr;
    // Erasing during a pass would shift later entries under Step's index, and a player would miss
    // its turn.
    if (stepping_ == 0)
        std::erase_if(players_, [](const Entry& e) { return e.player == nullptr || e.component.IsEmpty(); });
}

size_t AnimationSystem::PlayerCount() const {
    return static_cast<size_t>(std::count_if(players_.begin(), players_.end(), [](const Entry& e) {
        return e.player != nullptr && !e.component.IsEmpty();
    }));
}

void AnimationSystem::Step() {
    const float gameDelta = Time::DeltaTime();
    const float realDelta = Time::UnscaledDeltaTime();
    tweens_.Update(gameDelta, realDelta, Time::FrameCount());

    ++stepping_;
    // The count is taken up front, so a player added by a handler waits for the next frame.
    // Indexing also survives the reallocation such an addition can cause, which iterators would
    // not.
    const size_t count = players_.size();
    for (size_t i = 0; i < count; ++i) {
        AnimationPlayer* player = players_[i].player;
        Component* component = players_[i].component.Get();
        if (player == nullptr || component == nullptr || !component->IsActiveAndEnabled()) continue;
        try {
            player->AdvanceAnimation(gameDelta, realDelta);
        } catch (const std::exception& e) {
            Log::Error(std::string("Animation event handler failed: ") + e.what());
        }
    }
    --stepping_;
    std::erase_if(players_, [](const Entry& e) { return e.player == nullptr || e.component.IsEmpty(); });
}

}  // namespace engine
