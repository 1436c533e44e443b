#include "engine/ui/GraphicOrder.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypeInfo.h"

#include <algorithm>

namespace engine::ui {

namespace {

void Walk(Node& node, int sortingOrder, bool blocks, float alpha, bool isRoot, int& depth,
          std::vector<GraphicOrder::Entry>& out) {
    if (!node.ActiveInHierarchy()) return;
    const auto& components = node.Components();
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
    }
    for (const auto& c : components) {
        if (!UiTypeInfo::Of(*c).isGraphic || !c->Enabled()) continue;
        out.push_back({static_cast<Graphic*>(c.get()), sortingOrder, ++depth, blocks, alpha});
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        Walk(*node.GetChild(i), sortingOrder, blocks, alpha, false, depth, out);
}

}  // namespace

std::vector<GraphicOrder::Entry> GraphicOrder::Collect() {
    UiSystem& ui = UiSystem::Get();
    ui.RefreshCanvases();
    std::vector<Entry> entries;
    int depth = 0;
    for (Canvas* canvas : ui.RootCanvases())
        if (canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay)
            Walk(*canvas->GetNode(), canvas->SortingOrder(), true, 1.0f, true, depth, entries);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.depth < b.depth;
    });
    return entries;
}

}  // namespace engine::ui
