/*
 * Finds the topmost layout groups and rebuilds each with the groups nested directly under it.
 * Rebuild measures widths from the leaves up and places them from the root down, then does the
 * same for heights, because a height may depend on the width given. RebuildAll places only groups
 * whose inputs changed, while ForceRebuildLayoutImmediate places all those under one rectangle.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Node.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypeInfo.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine::ui {

namespace {

LayoutGroup* EnabledGroupOn(const Node& node) {
    for (const auto& c : node.Components())
        if (UiTypeInfo::Of(*c).isLayoutGroup && c->IsActiveAndEnabled()) return static_cast<LayoutGroup*>(c.get());
    return nullptr;
}

// The group and, pre-order, the groups on active child nodes below it that a group controls.
void CollectTree(LayoutGroup& group, std::vector<LayoutGroup*>& out) {
    // Parents come before their children here, so walking the list backwards measures children
    // first. The descent stops at a child without an enabled group; groups below it are roots of
    // their own.
    out.push_back(&group);
    Node& node = *group.GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (LayoutGroup* child = EnabledGroupOn(*node.GetChild(i))) CollectTree(*child, out);
}

int Depth(const Node& node) {
    int depth = 0;
    for (const Node* n = node.Parent(); n; n = n->Parent())
        ++depth;
    return depth;
}

}  // namespace

void LayoutRebuilder::Rebuild(LayoutGroup& root, bool force) {
    std::vector<LayoutGroup*> tree;
    CollectTree(root, tree);
    std::vector<bool> placed(tree.size(), false);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        (*it)->CalculateLayoutInputHorizontal();
    // Parents go first: placing one can change the width of a nested group, which that group's own
    // check then sees.
    for (size_t i = 0; i < tree.size(); ++i)
        if (force || tree[i]->InputsChanged(0)) {
            tree[i]->SetLayoutHorizontal();
            placed[i] = true;
        }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        (*it)->CalculateLayoutInputVertical();
    for (size_t i = 0; i < tree.size(); ++i)
        // Placing the widths re-anchors children, so their heights are placed again too.
        if (placed[i] || tree[i]->InputsChanged(1)) {
            tree[i]->SetLayoutVertical();
            placed[i] = true;
        }
    // Waits until the whole tree is placed, because a nested group's placing can still alter what
    // a snapshot records.
    for (size_t i = 0; i < tree.size(); ++i)
        if (placed[i]) tree[i]->RememberInputs();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Node& top = *rect.GetNode();
    std::vector<LayoutGroup*> roots;
    top.VisitSubtree(false, [&](const Node& n) {
        LayoutGroup* g = EnabledGroupOn(n);
        // The top node counts as a root even under a parent group, and testing it first avoids
        // following a parent it may not have.
        if (g && (&n == &top || !EnabledGroupOn(*n.Parent()))) roots.push_back(g);
        return true;
    });
    for (LayoutGroup* g : roots)
        Rebuild(*g, true);
}

void LayoutRebuilder::RebuildAll() {
    UiSystem* ui = UiSystem::Find();
    if (!ui) return;
    std::vector<std::pair<int, LayoutGroup*>> roots;
    for (LayoutGroup* g : ui->LayoutGroups()) {
        Node* parent = g->GetNode()->Parent();
        if (!parent || !EnabledGroupOn(*parent)) roots.emplace_back(Depth(*g->GetNode()), g);
    }
    // Outer roots go first, since their rebuild can resize what lies deeper. Equal depths keep the
    // order of the list.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each reference is tested just before its turn, as an earlier rebuild could have removed or
    // disabled that group.
    std::vector<Ref<LayoutGroup>> alive;
    for (auto& [depth, g] : roots)
        alive.emplace_back(g);
    for (auto& g : alive)
        if (g && g->IsActiveAndEnabled()) Rebuild(*g, false);
}

}  // namespace engine::ui
