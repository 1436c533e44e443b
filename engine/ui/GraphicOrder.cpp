/*
 * Flattens the overlay canvases' node trees into one list of graphics in draw order. Walk descends
 * each root canvas, handing sorting order, raycast blocking, alpha and mask clip down to the
 * children, and Collect then sorts the result. One depth counter runs through all the trees, so it
 * settles the order between graphics of equal sorting order.
 */
#include "engine/ui/GraphicOrder.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypeInfo.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// The result is an axis-aligned bounding box, so a rotated mask clips to the box around its
// corners.
GraphicOrder::Clip ScreenBox(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    GraphicOrder::Clip box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vector3& c : corners) {
        box.xMin = std::min(box.xMin, c.x);
        box.yMin = std::min(box.yMin, c.y);
        box.xMax = std::max(box.xMax, c.x);
        box.yMax = std::max(box.yMax, c.y);
    }
    return box;
}

// The inherited state is passed by value, so changes made in one subtree do not leak to its
// siblings; depth and out are shared by the whole walk.
void Walk(Node& node, int sortingOrder, bool blocks, float alpha, GraphicOrder::Clip clip, bool isRoot, int& depth,
          std::vector<GraphicOrder::Entry>& out) {
    if (!node.ActiveInHierarchy()) return;
    const auto& components = node.Components();
    // A separate pass before the graphics are added, so a group or mask also affects a graphic
    // that precedes it on the same node.
    for (const auto& c : components) {
        const UiTypeInfo& kind = UiTypeInfo::Of(*c);
        if (!c->Enabled()) continue;
        // A nested canvas that sorts itself starts a new chain of raycast blocking, as a root would.
        if (kind.isCanvas && !isRoot && static_cast<const Canvas*>(c.get())->OverrideSorting()) {
            sortingOrder = static_cast<const Canvas*>(c.get())->SortingOrder();
            blocks = true;
        }
        if (kind.isCanvasGroup) {
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            blocks = group->IgnoreParentGroups() ? group->BlocksRaycasts() : blocks && group->BlocksRaycasts();
            alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
        }
        if (kind.isRectMask) clip = clip.Intersect(ScreenBox(RectTransform::Of(node)));
    }
    for (const auto& c : components) {
        if (!UiTypeInfo::Of(*c).isGraphic || !c->Enabled()) continue;
        out.push_back({static_cast<Graphic*>(c.get()), sortingOrder, ++depth, blocks, alpha, clip});
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        Walk(*node.GetChild(i), sortingOrder, blocks, alpha, clip, false, depth, out);
}

}  // namespace

// Disjoint boxes give a minimum above the maximum, such as 20 to 10 for 0..10 and 20..30, and
// Contains then rejects all points.
GraphicOrder::Clip GraphicOrder::Clip::Intersect(const Clip& other) const {
    return {std::max(xMin, other.xMin), std::max(yMin, other.yMin), std::min(xMax, other.xMax),
            std::min(yMax, other.yMax)};
}

void GraphicOrder::Clip::Pixels(int width, int height, int& x0, int& y0, int& x1, int& y1) const {
    // Pixel i has its centre at i + 0.5: an edge at 2.5 gives 2, one at 2.6 gives 3. Clamping also
    // turns infinite edges into the screen's bounds.
    auto first = [](float v, int size) {
        return static_cast<int>(std::clamp(std::ceil(v - 0.5f), 0.0f, static_cast<float>(size)));
    };
    x0 = first(xMin, width);
    x1 = first(xMax, width);
    y0 = first(yMin, height);
    y1 = first(yMax, height);
}

std::vector<GraphicOrder::Entry> GraphicOrder::Collect() {
    UiSystem& ui = UiSystem::Get();
    ui.RefreshCanvases();
    std::vector<Entry> entries;
    int depth = 0;
    for (Canvas* canvas : ui.RootCanvases())
        if (canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay)
            Walk(*canvas->GetNode(), canvas->SortingOrder(), true, 1.0f, {}, true, depth, entries);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.depth < b.depth;
    });
    return entries;
}

}  // namespace engine::ui
