#pragma once

#include <utility>

// A member that belongs to one component object only, such as its running timer or routine: a copy of the
// component (a template instantiated, a tree cloned) starts without it instead of sharing the original's.
template <class T>
class FreshOnCopy {
public:
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
    FreshOnCopy& operator=(T value) {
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
