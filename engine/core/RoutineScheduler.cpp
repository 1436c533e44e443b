#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <optional>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto* list : {&frame_, &endOfFrame_, &physics_})
        for (auto& s : *list)
            s->DestroyFrames();
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return nullptr;
    auto state = std::make_shared<RoutineState>();
    state->owner_ = owner;
    state->scheduler_ = this;
    state->root_ = handle;
    state->leaf_ = handle;
    handle.promise().state = state.get();
    if (owner) owner->routines_.push_back(state);
    Resume(state);
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    std::shared_ptr<RoutineState> keep = state;  // the routine may drop the last other reference while it runs
    keep->resuming_ = true;
    keep->wait_ = WaitKind::None;
    keep->predicate_ = nullptr;
    {
        std::optional<Runtime::CallbackLock> lock;
        if (Runtime* runtime = Runtime::TryCurrent()) lock.emplace(*runtime);
        keep->leaf_.resume();
    }
    keep->resuming_ = false;
    if (keep->finished_ || keep->stopRequested_) Finish(keep);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    state->finished_ = true;
    state->DestroyFrames();
    if (Component* owner = state->owner_) {
        auto& list = owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), state), list.end());
        state->owner_ = nullptr;
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished_) return;
    if (state->resuming_) {
        // It is on the stack: end it when it next suspends.
        state->stopRequested_ = true;
        return;
    }
    Finish(state);
}

std::shared_ptr<RoutineState> RoutineScheduler::Shared(RoutineState* state) {
    return state->shared_from_this();
}

std::vector<std::shared_ptr<RoutineState>>& RoutineScheduler::ListFor(WaitKind kind) {
    switch (kind) {
        case WaitKind::EndOfFrame:
            return endOfFrame_;
        case WaitKind::PhysicsStep:
            return physics_;
        default:
            return frame_;
    }
}

void RoutineScheduler::Enqueue(RoutineState* state) {
    ListFor(state->wait_).push_back(Shared(state));
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
    switch (s.wait_) {
        case WaitKind::NextFrame:
            return s.registeredFrame_ < time_.frameCount;
        case WaitKind::GameSeconds:
            return s.registeredFrame_ < time_.frameCount && time_.time >= s.until_;
        case WaitKind::RealSeconds:
            return s.registeredFrame_ < time_.frameCount && time_.realtimeSinceStartup >= s.until_;
        case WaitKind::Until:
            return s.registeredFrame_ < time_.frameCount && (!s.predicate_ || s.predicate_());
        case WaitKind::EndOfFrame:
            return true;
        case WaitKind::PhysicsStep:
            return s.registeredStep_ < time_.fixedStepCount;
        case WaitKind::None:
            return false;
    }
    return false;
}

// Takes the list out, resumes the ready entries in order and keeps the others; entries that wait again while the
// list is out go to the fresh list and are seen the next time. The scratch lists keep their capacity from frame to
// frame, so a steady set of routines allocates nothing.
void RoutineScheduler::Drain(std::vector<std::shared_ptr<RoutineState>>& list) {
    draining_.swap(list);
    for (auto& s : draining_) {
        if (!s->IsRunning()) continue;
        if (Ready(*s))
            Resume(s);
        else
            kept_.push_back(std::move(s));
    }
    draining_.clear();
    if (!kept_.empty()) {
        kept_.insert(kept_.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        list.swap(kept_);
        kept_.clear();
    }
}

void RoutineScheduler::ProcessPhysicsStep() {
    Drain(physics_);
}

void RoutineScheduler::ProcessFrame() {
    Drain(frame_);
}

void RoutineScheduler::ProcessEndOfFrame() {
    Drain(endOfFrame_);
}

}  // namespace engine
