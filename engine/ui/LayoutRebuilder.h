#pragma once

namespace engine::ui {

class LayoutGroup;
class RectTransform;

// Runs the layout groups. A layout root is an enabled group whose parent node has none; its pass covers the groups
// nested directly under it: every group sums up its children bottom-up and then places them top-down, widths for
// the whole tree first, then heights, so that a text's height follows the width it was given.
class LayoutRebuilder {
public:
    // Rebuilds every layout in the rectangle's subtree now, whether or not its inputs changed.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Rebuilds every layout whose inputs changed; outer roots before the roots nested inside them. The runtime does
    // this at the end of every frame.
    static void RebuildAll();

private:
    static void Rebuild(LayoutGroup& root, bool force);
};

}  // namespace engine::ui
