#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <optional>
#include <vector>

namespace engine {
class Node;
}

namespace engine::ui {

// The one pointer-event system of a runtime. Pointers (touches, by id) are driven through `Touch(id)`; every call
// is processed at once, before it returns: hit testing, then the events.
// - Hit testing looks at the graphics that catch touches on overlay canvases, topmost first: a higher sorting order
//   first, then later in draw order (depth-first in child order), skipping what lies under a group that does not
//   block raycasts. The topmost hit is the widget the pointer is over, whether or not it handles anything.
// - Down goes to the first handler upward from the hit widget (or, when none takes downs, to the first click
//   handler); that widget keeps the pointer: it gets the up wherever the pointer is lifted, and the click when the
//   pointer is lifted over it. Drag events go to the first drag handler upward from the widget hit at the down;
//   begin-drag comes once the pointer has moved the drag threshold (10 pixels) from where it went down, unless the
//   widget switched the threshold off; once a drag begins, a pressed widget other than the dragged one gets its up
//   and no click. Enter and exit follow the widget under the pointer; lifting a touch exits everything.
// - A widget that is deactivated while it holds a pointer gets its up (and its end-drag when dragging) as soon as
//   the event system sees it inactive: at the start of the next frame or at the next pointer call, whichever
//   comes first; the rest of that touch presses and drags nothing.
class EventSystem : public EngineService {
public:
    // The pointer id ClickNode uses; touches use their own ids.
    static constexpr int ClickPointerId = -1000;

    // Drives one pointer: Touch(0).Down(p).Move(q).Up().
    class TouchDriver {
    public:
        TouchDriver& Down(const Vector2& position);
        // Moves a pointer that is down (drags), or hovers one that is not.
        TouchDriver& Move(const Vector2& position);
        // Lifts the pointer where it is.
        TouchDriver& Up();
        // Lifts the pointer at `position`; the last movement is not dragged.
        TouchDriver& Up(const Vector2& position);
        int PointerId() const { return id_; }

    private:
        friend class EventSystem;
        TouchDriver(EventSystem& system, int id) : system_(&system), id_(id) {}
        EventSystem* system_;
        int id_;
    };

    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Made on first use.
    static EventSystem& Get();
    static EventSystem* Find();

    TouchDriver Touch(int pointerId) { return TouchDriver(*this, pointerId); }
    // A tap on the widget itself, as a press and release over it would give (enter, down, up, click, exit), without
    // hit testing, at the centre of its rectangle. True when a click handler took the click. Nothing happens to an
    // inactive node.
    bool ClickNode(Node* node);

    int PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels; }

    // Every widget hit at the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);
    // The topmost hit, or an invalid result.
    RaycastResult Raycast(const Vector2& screenPoint);

    // The pointer's data while it is down or hovering; none otherwise.
    const PointerEventData* GetPointer(int pointerId) const;
    bool IsPointerDown(int pointerId) const;
    bool IsPointerOverWidget(int pointerId) const;

    Node* CurrentSelected() const { return selected_.Get(); }
    // Moves the selection; the selectables of the node that had it hear OnDeselect.
    void SetSelected(Node* node);

    // The keyboard's Shift as the desktop last reported it (a tap with Shift extends a text selection).
    bool ShiftHeld() const { return shiftHeld_; }
    void SetShiftHeld(bool held) { shiftHeld_ = held; }

    // Sends the up (and end-drag) owed to widgets that were deactivated while they held a pointer.
    void ReleaseInactiveTargets();

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
    };

    void Press(int id, const Vector2& position);
    void MoveTo(int id, const Vector2& position);
    void Release(int id, const std::optional<Vector2>& position);
    void UpdateHit(PointerEventData& data, const Vector2& position);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, Node* newEnter);
    void DeselectIfSelectionChanged(Node* pressed);

    Runtime& runtime_;
    Subscription hook_;
    int dragThreshold_ = 10;
    std::map<int, PointerState> pointers_;
    Ref<Node> selected_;
    bool shiftHeld_ = false;
};

}  // namespace engine::ui
