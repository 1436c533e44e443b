#pragma once

#include <utility>

namespace engine {

// Marks a member of a component as run-time state (listeners added by code, a running timer, a handle, a cache):
// everything a designer does not configure. Copying the component (Instantiate of a template or of a live tree)
// gives the copy a default-constructed value instead of the original's, so the two never share it, and the
// component keeps its defaulted copy constructor. Assigning from another one resets the value the same way; a
// move takes it along, since nothing is shared then.
template <class T>
class RunTimeState {
public:
    RunTimeState() = default;
    RunTimeState(const RunTimeState&) {}
    RunTimeState(RunTimeState&&) = default;
    RunTimeState& operator=(const RunTimeState& other) {
        if (this != &other) value_ = T{};
        return *this;
    }
    RunTimeState& operator=(RunTimeState&&) = default;
    ~RunTimeState() = default;

    RunTimeState& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

}  // namespace engine
