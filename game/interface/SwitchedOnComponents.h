#pragma once

#include "engine/core/Node.h"

#include <vector>

// Appends the T components of `node` and its descendants whose nodes are switched on, together with every node
// between them and `node`, depth first in child order.
template <class T>
void CollectSwitchedOnComponents(const engine::Node& node, std::vector<T*>& out) {
    if (!node.ActiveSelf()) return;
    for (T* t : node.GetComponents<T>())
        out.push_back(t);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        CollectSwitchedOnComponents(*node.GetChild(i), out);
}

// The T components under `root` (its own included) on switched-on nodes. Unlike the engine's search of active
// objects this also holds while the tree is being activated, when a parent's Awake and OnEnable run before its
// children count as active.
template <class T>
std::vector<T*> SwitchedOnComponents(const engine::Node& root) {
    std::vector<T*> out;
    CollectSwitchedOnComponents(root, out);
    return out;
}
