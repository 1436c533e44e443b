#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
struct Collision;
class Collider;

namespace detail {
std::string DottedTypeName(std::string_view prettyFunction);
template <class T>
std::string TypeNameOf() {
    return DottedTypeName(__PRETTY_FUNCTION__);
}
// Whether T declares a handler of physics reports of its own: the name found in T is then not Component's (a
// handler declared private or protected is out of reach here, which also counts as declared).
template <class T>
constexpr bool HearsContacts() {
    using OnCollision = void (Component::*)(const Collision&);
    using OnTrigger = void (Component::*)(Collider&);
    return !requires {
        requires std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision>;
        requires std::is_same_v<decltype(&T::OnCollisionStay), OnCollision>;
        requires std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>;
        requires std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger>;
        requires std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger>;
        requires std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>;
    };
}
}  // namespace detail

// The run-time identity of a component type: its exact type, its full dotted name ("Korvalde.UI.MainMenuScreen"
// for Korvalde::UI::MainMenuScreen), and how to make or copy one.
struct TypeInfo {
    std::type_index type;
    std::string name;
    std::function<std::unique_ptr<Component>()> create;                // empty when not default-constructible
    std::function<std::unique_ptr<Component>(const Component&)> copy;  // empty when not copy-constructible
    bool hearsContacts = true;  // overrides an OnCollision* or OnTrigger* handler: physics builds reports for it
};

class TypeRegistry {
public:
    template <class T>
    static const TypeInfo& Get() {
        static const TypeInfo& info = Register(MakeInfo<T>());
        return info;
    }
    // The registered type of that full dotted name, or none.
    static const TypeInfo* Find(std::string_view dottedName);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();

private:
    template <class T>
    static TypeInfo MakeInfo() {
        TypeInfo info{std::type_index(typeid(T)), detail::TypeNameOf<T>(), {}, {}, detail::HearsContacts<T>()};
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            info.copy = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
        return info;
    }
    static const TypeInfo& Register(TypeInfo info);
};

}  // namespace engine

// Registers a component type by name at start-up, so that it can be looked up by name before any instance exists.
#define ENGINE_DETAIL_CONCAT2(a, b) a##b
#define ENGINE_DETAIL_CONCAT(a, b) ENGINE_DETAIL_CONCAT2(a, b)
#define ENGINE_REGISTER_COMPONENT(...)                                                                \
    namespace {                                                                                       \
    [[maybe_unused]] const ::engine::TypeInfo& ENGINE_DETAIL_CONCAT(engineRegisteredType, __LINE__) = \
        ::engine::TypeRegistry::Get<__VA_ARGS__>();                                                   \
    }
