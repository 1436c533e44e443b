#pragma once

#include <vector>

namespace engine::ui {

class Graphic;

// The enabled graphics on active nodes of the enabled overlay canvases, in the order they are drawn: root canvases
// by sorting order (equal orders as they were enabled), each widget tree depth-first in child order, a node's
// graphics in component order; a nested canvas that overrides sorting sorts its subtree by its own order. Hit
// testing reads the same list from the other end.
class GraphicOrder {
public:
    struct Entry {
        Graphic* graphic = nullptr;
        int sortingOrder = 0;
        int depth = 0;               // position in the walk; later is drawn over earlier
        bool blocksRaycasts = true;  // no canvas group above lets touches through
        float alpha = 1.0f;          // the canvas groups' alphas multiplied down the tree
    };

    // Brings the root canvases up to date with the screen first.
    static std::vector<Entry> Collect();
};

}  // namespace engine::ui
