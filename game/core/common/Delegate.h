#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Korvalde {

// A callback with an identity, so that listeners can be removed by value. One made from an object and its member
// function equals every other made from the same pair; one made from a bare callback equals only its own copies.
template <class... Args>
class Delegate {
public:
    Delegate() = default;
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> && std::is_invocable_v<F&, Args...>>>
    Delegate(F call) : call_(std::move(call)), token_(std::make_shared<char>()), target_(token_.get()) {}
    template <class T>
    Delegate(T* target, void (T::*method)(Args...))
        : call_([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); }),
          target_(target),
          kind_(&kTypeTag<T>) {
        static_assert(sizeof method <= sizeof method_);
        std::memcpy(method_.data(), &method, sizeof method);
    }

    void operator()(Args... args) const { call_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(call_); }
    bool operator==(const Delegate& other) const {
        return target_ == other.target_ && kind_ == other.kind_ && method_ == other.method_;
    }

private:
    template <class T>
    static inline const char kTypeTag = 0;

    std::function<void(Args...)> call_;
    std::shared_ptr<const char> token_;
    const void* target_ = nullptr;
    const void* kind_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
};

}  // namespace Korvalde
