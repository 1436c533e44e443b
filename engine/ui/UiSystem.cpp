/*
 * Keeps the lists of canvases and layout groups and ties the widget layer to the frame through two
 * runtime hooks. Canvases and groups come and go through the Add and Remove methods, which also
 * sweep out entries whose object is gone. The refresh hook walks the canvases that RootCanvases
 * picks and sorts, while the layout hook hands over to LayoutRebuilder.
 */
#include "engine/ui/UiSystem.h"

#include "engine/render/ScreenOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasPainter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <memory>

namespace engine::ui {

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
    refreshHook_ = runtime.AddHook(FrameStage::UiRefresh, [this] { RefreshCanvases(); });
    layoutHook_ = runtime.AddHook(FrameStage::LayoutRebuild, [] { LayoutRebuilder::RebuildAll(); });
    // The painter holds nothing of this system: it draws whichever runtime is current when pixels are asked for.
    ScreenOverlay::SetPainter([](PixelBuffer& screen) { CanvasPainter::Paint(screen); });
}

UiSystem::~UiSystem() {}

UiSystem& UiSystem::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* ui = rt.FindService<UiSystem>()) return *ui;
    return rt.AddService(std::make_unique<UiSystem>(rt));
}

// Does not create the system, unlike Get: the result is null when there is no current runtime or
// it has no UiSystem yet.
UiSystem* UiSystem::Find() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->FindService<UiSystem>() : nullptr;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Removing first prevents a duplicate and moves a canvas added again to the end, where it
    // counts as the latest among equal sorting orders.
    RemoveCanvas(canvas);
    canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const auto& c : canvases_)
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c.Get());
    // Stable, so list order breaks ties: A, B, C with orders 1, 0, 0 come out as B, C, A.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return roots;
}

void UiSystem::RefreshCanvases() {
    for (Canvas* c : RootCanvases())
        c->Refresh();
}

void UiSystem::AddLayoutGroup(LayoutGroup& group) {
    RemoveLayoutGroup(group);
    groups_.emplace_back(&group);
}

void UiSystem::RemoveLayoutGroup(LayoutGroup& group) {
    std::erase_if(groups_, [&](const Ref<LayoutGroup>& g) { return !g || g.Get() == &group; });
}

std::vector<LayoutGroup*> UiSystem::LayoutGroups() const {
    std::vector<LayoutGroup*> out;
    for (const auto& g : groups_)
        if (g && g->IsActiveAndEnabled()) out.push_back(g.Get());
    return out;
}

}  // namespace engine::ui
