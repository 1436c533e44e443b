/*
 * Runs routines as a chain of coroutines that share one RoutineState, whose leaf_ is the innermost
 * one. Awaiting a routine moves the leaf down into it, and its normal end moves the leaf back up
 * to the parent. A wait stores its condition in the state and queues that with the scheduler.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include <exception>
#include <string>

namespace engine {

RoutineState::~RoutineState() {
    DestroyFrames();
}

void RoutineState::DestroyFrames() {
    // Destroying the root frame destroys any nested routine it awaits, which its frame owns.
    if (root_) std::exchange(root_, {}).destroy();
    // The leaf may be one of the frames just destroyed, so its handle must not be kept.
    leaf_ = {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this test a self-move would destroy the frame and then keep its dead handle.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    RoutineState* state = parent.promise().state;
    // The nested routine needs the state too, since its own waits find the scheduler through it.
    handle_.promise().state = state;
    handle_.promise().parent = parent;
    if (state) state->leaf_ = handle_;
    // Returning the handle starts the nested routine at once, without a trip through the
    // scheduler.
    return handle_;
}

std::coroutine_handle<> detail::RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
    RoutinePromise& p = h.promise();
    RoutineState* state = p.state;
    // An exception sets stopRequested_ before this point is reached, so the parent stays suspended
    // and control returns to whoever resumed the chain.
    if (p.parent && state && !state->stopRequested_) {
        state->leaf_ = p.parent;
        return p.parent;
    }
    if (state && !p.parent) state->finished_ = true;
    return std::noop_coroutine();
}

void detail::RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
    // The whole chain ends: an awaiting parent is not resumed.
    if (state) state->stopRequested_ = true;
}

bool WaitAwaiter::await_ready() const noexcept {
    return false;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) {
    RoutineState* state = h.promise().state;
    if (!state || !state->scheduler_) return;  // not started through a scheduler: stays suspended
    state->leaf_ = h;
    state->wait_ = kind;
    state->predicate_ = std::move(predicate);
    const TimeState& clock = state->scheduler_->Clock();
    state->registeredFrame_ = clock.frameCount;
    state->registeredStep_ = clock.fixedStepCount;
    // Inside a fixed step the deadline counts from fixed time: 0.5 seconds from 2.0 ends at 2.5.
    if (kind == WaitKind::GameSeconds) state->until_ = (clock.inFixedStep ? clock.fixedTime : clock.time) + seconds;
    if (kind == WaitKind::RealSeconds) state->until_ = clock.realtimeSinceStartup + seconds;
    state->scheduler_->Enqueue(state);
}

void RoutineHandle::Stop() {
    if (state_ && state_->scheduler_) state_->scheduler_->Stop(state_);
}

}  // namespace engine
