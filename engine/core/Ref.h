#pragma once

#include "engine/core/Object.h"

#include <type_traits>

namespace engine {

namespace detail {
// While a node tree is being cloned, Refs copied into the clone are recorded so that those pointing into the
// original tree can be pointed at the matching clone afterwards.
class CloneFixups {
public:
    using Rebind = void (*)(void* ref, Object* target);
    static CloneFixups* Active();
    void Record(void* ref, Object* target, Rebind rebind);
    void Forget(void* ref);
};
}  // namespace detail

// A weak reference to an engine object: reads as empty once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }
    Ref(const Ref& other) : life_(other.life_), ptr_(other.ptr_) { NoteCopy(); }
    Ref& operator=(const Ref& other) {
        life_ = other.life_;
        ptr_ = other.ptr_;
        NoteCopy();
        return *this;
    }
    ~Ref() {
        if (auto* fixups = detail::CloneFixups::Active()) fixups->Forget(this);
    }

    T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }

    void Reset(T* object = nullptr) {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine Object type");
        ptr_ = object;
        life_ = object ? static_cast<const Object*>(object)->Life() : nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    void NoteCopy() {
        if (auto* fixups = detail::CloneFixups::Active(); fixups && Get())
            fixups->Record(this, Get(),
                           [](void* ref, Object* target) { static_cast<Ref*>(ref)->Reset(dynamic_cast<T*>(target)); });
    }

    std::shared_ptr<detail::ObjectLife> life_;
    T* ptr_ = nullptr;
};

// True when the reference holds a live object (the platform's "not null" test).
template <class T>
bool IsAlive(const Ref<T>& r) {
    return static_cast<bool>(r);
}

}  // namespace engine
