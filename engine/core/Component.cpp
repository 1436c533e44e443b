/*
 * Moves a component in and out of its enabled state and ties routines and delayed calls to its
 * lifetime. SetEnabled goes through EnterEnabledState and LeaveEnabledState, which pair
 * registration with the callbacks. Delayed calls are held by the Runtime under this component's
 * address, so the destructor has to cancel them.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::Component() = default;

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    // A component may be destroyed when no runtime is current; then there is nothing to unregister
    // from.
    if (Runtime* rt = Runtime::TryCurrent()) {
        if (registered_) rt->Unregister(this);
        rt->CancelDelayedCalls(this, nullptr);
    }
    // Taken out of the member first, so that the loop's list cannot change if destroying a frame
    // leads back into this component.
    auto routines = std::move(routines_);
    for (auto& r : routines) {
        r->owner_ = nullptr;
        r->DestroyFrames();
        r->finished_ = true;
    }
}

void Component::Update() {
    // Reached only when the type has no override. BehaviourList::Run tests the bit after the call
    // and drops the component, and Add then refuses it.
    unusedPhases_ |= kUpdate;
}
void Component::FixedUpdate() {
    unusedPhases_ |= kFixedUpdate;
}
void Component::LateUpdate() {
    unusedPhases_ |= kLateUpdate;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || !node_->ActiveInHierarchy()) return;
    if (enabled) {
        if (!inEnabledState_) EnterEnabledState();
    } else if (inEnabledState_) {
        LeaveEnabledState();
    }
}

void Component::EnterEnabledState() {
    // Set before the callbacks, so that a SetEnabled(false) made inside OnEnable finds the state
    // entered and leaves it properly.
    inEnabledState_ = true;
    Runtime::Current().Register(this);
    EngineEnable();
    OnEnable();
}

void Component::LeaveEnabledState() {
    inEnabledState_ = false;
    Runtime::Current().Unregister(this);
    EngineDisable();
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!node_ || !node_->ActiveInHierarchy()) {
        Log::Error("Routine not started: node '" + (node_ ? node_->Name() : std::string()) + "' is inactive");
        return {};
    }
    return RoutineHandle(Runtime::Current().Routines().Start(this, std::move(routine)));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // A handle to another component's routine is ignored.
    if (handle.State() && handle.State()->Owner() == this) handle.State()->scheduler_->Stop(handle.State());
}

void Component::StopAllRoutines() {
    auto routines = routines_;  // Stop edits the list
    for (auto& r : routines)
        r->scheduler_->Stop(r);
}

size_t Component::RunningRoutineCount() const {
    size_t n = 0;
    // A routine asked to stop no longer counts, even if it is still running.
    for (auto& r : routines_)
        if (r->IsRunning() && !r->stopRequested_) ++n;
    return n;
}

void Component::Invoke(std::string name, std::function<void()> call, float delaySeconds) {
    // The negative repeat time marks a single call; InvokeRepeating rejects zero and below, so the
    // two cannot be confused.
    Runtime::Current().AddDelayedCall(this, std::move(name), std::move(call), delaySeconds, -1.0f);
}

void Component::InvokeRepeating(std::string name, std::function<void()> call, float delaySeconds, float repeatSeconds) {
    if (repeatSeconds <= 0.0f) {
        Log::Error("InvokeRepeating: the repeat time must be above zero");
        return;
    }
    Runtime::Current().AddDelayedCall(this, std::move(name), std::move(call), delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
    Runtime::Current().CancelDelayedCalls(this, nullptr);
}

void Component::CancelInvoke(std::string_view name) {
    std::string n(name);
    Runtime::Current().CancelDelayedCalls(this, &n);
}

bool Component::IsInvoking() const {
    return Runtime::Current().HasDelayedCall(this, nullptr);
}

bool Component::IsInvoking(std::string_view name) const {
    std::string n(name);
    return Runtime::Current().HasDelayedCall(this, &n);
}

}  // namespace engine
