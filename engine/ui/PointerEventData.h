#pragma once

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine::ui {

// One hit of a hit test: the widget node drawn topmost under a screen point.
struct RaycastResult {
    Ref<Node> node;
    Ref<Graphic> graphic;
    Vector2 screenPosition{0, 0};
    int sortingOrder = 0;
    int depth = 0;  // draw order: higher is drawn later, over lower ones

    bool IsValid() const { return static_cast<bool>(node); }
};

// What a pointer handler learns about the pointer: screen positions in pixels from the bottom-left, and the widgets
// that the pointer is over, pressed and drags.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};
    // Movement since the pointer's previous event, in pixels.
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};

    Ref<Node> pointerEnter;     // the widget the pointer is over (the one that took the enter event)
    Ref<Node> pointerPress;     // the widget that took the down, which gets the up and the click
    Ref<Node> rawPointerPress;  // the node hit at the down, handler or not
    Ref<Node> pointerDrag;      // the widget that takes the drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<Node>> hovered;

    bool eligibleForClick = false;
    bool dragging = false;
    // Whether a drag begins only after the pointer has moved the event system's threshold from the press position.
    bool useDragThreshold = true;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine::ui
