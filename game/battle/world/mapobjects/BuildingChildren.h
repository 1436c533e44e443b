#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/battle/world/mapobjects/Tree.h"

#include <vector>

// The components of a kind on the direct children of a node, in child order: a building's and a part's own trees
// and a part's own sub-parts.
template <class T>
std::vector<engine::Ref<T>> ChildComponents(const engine::Node& node) {
    std::vector<engine::Ref<T>> found;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        for (T* component : node.GetChild(i)->template GetComponents<T>())
            found.emplace_back(component);
    return found;
}

// Every tree fells with the damage, hit at its own position with no push.
inline void FellTrees(const std::vector<engine::Ref<Tree>>& trees, float damage, DestroybleObject* sender,
                      Weapon::WeaponType weaponType) {
    for (const auto& tree : trees)
        if (tree) tree->Hit(damage, tree->GetNode()->Position(), engine::Vec3::Zero, sender, weaponType, false);
}
