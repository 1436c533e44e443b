#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// The root of a tree of widgets. A root canvas (no enabled canvas above it) in screen-overlay mode drives its own
// rectangle from the screen: world coordinates under it are screen pixels from the bottom-left, its rectangle is
// the screen size divided by the scale factor, centred on the screen, and its scale is the scale factor. It follows
// the screen at the start of every frame and whenever an event is hit-tested. A canvas below another one is nested:
// it shares the root's scale factor and, unless it overrides sorting, the root's sorting order. World-space
// canvases are placed by their node alone; touches do not reach them.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The root canvas's factor; a canvas scaler on the root sets it.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);

    // Drives a root overlay canvas's rectangle from the screen and its scaler now.
    void Refresh();
    // Brings every root canvas up to date with the screen and rebuilds every layout group now.
    static void ForceUpdateCanvases();

private:
    // Registration with the widget layer, which a game subclass cannot bypass.
    void EngineEnable() final;
    void EngineDisable() final;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
};

}  // namespace engine::ui
