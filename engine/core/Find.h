#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Node;

// Whole-scene searches. Order is stable: the active scene, then the nodes kept across loads, then templates; within
// each, roots in order and every tree depth-first in child order, components in the order they were added.
struct FindScope {
    bool includeInactive = false;
    bool includeTemplates = false;
};

// Visits components until the visitor returns false.
void ForEachComponent(FindScope scope, const std::function<bool(Component&)>& visit);
std::vector<Component*> FindObjectsOfExactType(const TypeInfo& type, FindScope scope = {});

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachComponent({includeInactive, false}, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachComponent({includeInactive, false}, [&](Component& c) {
        found = dynamic_cast<T*>(&c);
        return found == nullptr;
    });
    return found;
}

// Every object of the family, inactive ones and templates included.
template <class T>
std::vector<T*> FindObjectsOfTypeAll() {
    std::vector<T*> out;
    ForEachComponent({true, true}, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        return true;
    });
    return out;
}

// The first active node of that name, or one given as a path from a root ("Canvas/Panel").
Node* FindNode(std::string_view nameOrPath);
Node* FindWithTag(std::string_view tag);
std::vector<Node*> FindNodesWithTag(std::string_view tag);

}  // namespace engine
