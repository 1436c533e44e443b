#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

#include <vector>

namespace engine::ui {

class Canvas;
class LayoutGroup;

// Per-runtime bookkeeping of the widget layer: the enabled canvases and layout groups. At the start of every frame
// (before Update) it brings the root canvases up to date with the screen; at the end of every frame it rebuilds the
// layout groups. When made, it installs the canvas painter over the screen's picture.
class UiSystem : public EngineService {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Made on first use.
    static UiSystem& Get();
    static UiSystem* Find();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Enabled root canvases, lowest sorting order first; equal orders in the order they were enabled, so that a
    // canvas enabled later draws over an earlier one.
    std::vector<Canvas*> RootCanvases() const;
    void RefreshCanvases();

    void AddLayoutGroup(LayoutGroup& group);
    void RemoveLayoutGroup(LayoutGroup& group);
    std::vector<LayoutGroup*> LayoutGroups() const;

private:
    Runtime& runtime_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<LayoutGroup>> groups_;
    Subscription refreshHook_;
    Subscription layoutHook_;
};

}  // namespace engine::ui
