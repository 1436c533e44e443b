#pragma once

#include "engine/core/Math.h"

#include <limits>
#include <vector>

namespace engine::ui {

class Graphic;

// The enabled graphics on active nodes of the enabled overlay canvases, in the order they are drawn: root canvases
// by sorting order (equal orders as they were enabled), each widget tree depth-first in child order, a node's
// graphics in component order; a nested canvas that overrides sorting sorts its subtree by its own order. Hit
// testing reads the same list from the other end. Rectangle masks clip what lies under them.
class GraphicOrder {
public:
    // The part of the screen a graphic may draw on and be hit in: the intersection of the rectangle masks above it,
    // in screen pixels. A pixel is drawn when its centre lies inside; a point on the edge is hit.
    struct Clip {
        float xMin = -std::numeric_limits<float>::infinity(), yMin = -std::numeric_limits<float>::infinity();
        float xMax = std::numeric_limits<float>::infinity(), yMax = std::numeric_limits<float>::infinity();
        bool Contains(const Vector2& p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
        Clip Intersect(const Clip& other) const;
        // The pixels of a screen of that size whose centres lie inside: [x0, x1) × [y0, y1).
        void Pixels(int width, int height, int& x0, int& y0, int& x1, int& y1) const;
    };

    struct Entry {
        Graphic* graphic = nullptr;
        int sortingOrder = 0;
        int depth = 0;               // position in the walk; later is drawn over earlier
        bool blocksRaycasts = true;  // no canvas group above lets touches through
        float alpha = 1.0f;          // the canvas groups' alphas multiplied down the tree
        Clip clip;
    };

    // Brings the root canvases up to date with the screen first.
    static std::vector<Entry> Collect();
};

}  // namespace engine::ui
