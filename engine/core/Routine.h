#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {
struct RoutinePromise;
}

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, EndOfFrame, PhysicsStep, GameSeconds, RealSeconds, Until };

// One started routine: the chain of coroutine frames (the root and any nested routine it awaits) and its wait.
// Shared by the scheduler, the owning component and every handle.
class RoutineState : public std::enable_shared_from_this<RoutineState> {
public:
    ~RoutineState();
    bool IsRunning() const { return root_ && !finished_; }
    Component* Owner() const { return owner_; }

    // Internal to the scheduler and the awaiters.
    void DestroyFrames();

    std::coroutine_handle<> root_;
    std::coroutine_handle<> leaf_;  // the frame to resume
    Component* owner_ = nullptr;
    RoutineScheduler* scheduler_ = nullptr;
    WaitKind wait_ = WaitKind::None;
    double until_ = 0;                 // game or real time for the second waits
    int64_t registeredFrame_ = 0;      // frame in which the wait began
    int64_t registeredStep_ = 0;       // physics step count at which the wait began
    std::function<bool()> predicate_;  // for Until
    bool finished_ = false;
    bool resuming_ = false;
    bool stopRequested_ = false;
};

// A waiting routine: a C++20 coroutine that suspends on the waits below. Create one by calling a function that
// returns Routine, then hand it to Component::StartRoutine, or co_await it from another routine to run it to its
// end as part of that routine.
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it at once and resumes the awaiting routine when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class Component;
    friend class RoutineScheduler;
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct RoutinePromise {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;

    Routine get_return_object() { return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};
}  // namespace detail

// The suspension point of every wait.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate{};

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame};
}
inline WaitAwaiter NextPhysicsStep() {
    return {WaitKind::PhysicsStep};
}
// Game time: stands still while the time scale is 0.
inline WaitAwaiter WaitSeconds(float seconds) {
    return {WaitKind::GameSeconds, seconds};
}
inline WaitAwaiter WaitRealSeconds(float seconds) {
    return {WaitKind::RealSeconds, seconds};
}
// Checked once per frame after the update phase, from the next frame on.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}
inline WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, [p = std::move(predicate)] { return !p(); }};
}

// A started routine as its starter sees it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && state_->IsRunning(); }
    explicit operator bool() const { return state_ != nullptr; }
    void Stop();
    const std::shared_ptr<RoutineState>& State() const { return state_; }
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

    // Awaiting a handle waits until that routine has ended.
    WaitAwaiter operator co_await() const {
        auto s = state_;
        return WaitUntil([s] { return !s || !s->IsRunning(); });
    }

private:
    std::shared_ptr<RoutineState> state_;
};

}  // namespace engine
