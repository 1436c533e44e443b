/*
 * Scrolls a content rectangle inside a view, by dragging, by coasting and springing back, or by a
 * normalized position that scrollbars can set. Positions are judged from the bounds that
 * UpdateBounds takes of view and content, both in the view's local space; code that moves the
 * content has to refresh them before they are read again. The drag handlers place the content
 * directly, while LateUpdate measures its velocity, moves it once it is let go, and reports
 * changes to the scrollbars and listeners. Scrollbar listeners are attached while the component is
 * enabled and detached when it is disabled.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// How far an over-stretched elastic content follows the pointer: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    // The result stays below the view's size however far the pull goes. Pulled 100 too far in a
    // view of 200, the content gives way by (1 - 1 / 1.275) * 200, about 43.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

ScrollRect::ScrollRect(const ScrollRect&) = default;

void ScrollRect::SetContent(RectTransform* content) {
    content_.Reset(content);
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_.Reset(viewport);
    // The view may now be another node than the one masked in Awake.
    MaskView();
}

void ScrollRect::Awake() {
    MaskView();
}

// Rows scrolled out of the view are neither drawn nor touched.
void ScrollRect::MaskView() {
    Node* view = ViewRect().GetNode();
    // Looking first keeps the view at one mask, as this runs again for a new viewport.
    if (!view->GetComponent<RectMask>()) view->AddComponent<RectMask>();
}

// Without a viewport the component's own node is the view, and it is given a rectangle if it has
// none.
RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport_.Get()) return *view;
    return RectTransform::Of(*GetNode());
}

void ScrollRect::UpdateBounds() const {
    RectTransform& view = ViewRect();
    Rect viewRect = view.GetRect();
    bounds_->view = {viewRect.Min(), viewRect.Max()};
    RectTransform* content = content_.Get();
    if (!content) {
        bounds_->content = {};
        return;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vector2 min(inf, inf), max(-inf, -inf);
    // Taking the box around all four corners, converted through world space, also covers a content
    // that is scaled or rotated against the view.
    for (const Vector3& corner : content->GetWorldCorners()) {
        Vector2 p(view.GetNode()->InverseTransformPoint(corner));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // A content smaller than the view counts as filling it, placed by its pivot.
    Vector2 size = max - min, centre = (min + max) * 0.5f;
    Vector2 excess = bounds_->view.Size() - size;
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0.0f) {
            // The padding goes to the side away from the pivot. In a view from 0 to 300, a content
            // from 100 to 200 with pivot 1 has an excess of 200; its centre moves from 150 to 50
            // and it counts as -100 to 200, so the upper edge stays where it was.
            centre[axis] -= excess[axis] * (content->Pivot()[axis] - 0.5f);
            size[axis] = bounds_->view.Size()[axis];
        }
    bounds_->content = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the shift that closes the gap between content and view after the content has moved by
// `delta`, or zero where there is none. For a view from 0 to 300 and a content from -50 to 400, a
// delta of 80 leaves a gap of 30 at the lower edge, and the offset is -30. Gaps up to 0.001 are
// ignored as rounding. UpdateBounds makes the content at least as large as the view, so a gap
// opens at one end at a time.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0, 0);
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = bounds_->content.min + delta, max = bounds_->content.max + delta;
    if (horizontal_) {
        float maxOffset = bounds_->view.max.x - max.x;
        float minOffset = bounds_->view.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        float maxOffset = bounds_->view.max.y - max.y;
        float minOffset = bounds_->view.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Needs a content; the callers check. An axis that does not scroll keeps its position, and the
// bounds are refreshed after a move.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = content_.Get();
    Vector2 current = content->AnchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    UpdateBounds();
    if (!content_) return 0.0f;
    float contentSize = bounds_->content.Size()[axis], viewSize = bounds_->view.Size()[axis];
    // With nothing to scroll the division below would be by zero or nearly so; the answer is then
    // one end or the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return bounds_->view.min[axis] > bounds_->content.min[axis] ? 1.0f : 0.0f;
    // 0 is the lower or left end, 1 the upper or right one. A view from 0 to 300 over a content
    // from -150 to 450 gives 150 / 300 = 0.5. The value is not clamped, so an over-stretched
    // content goes outside 0 to 1.
    return (bounds_->view.min[axis] - bounds_->content.min[axis]) / (contentSize - viewSize);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    return NormalizedOnAxis(0);
}

float ScrollRect::VerticalNormalizedPosition() const {
    return NormalizedOnAxis(1);
}

void ScrollRect::SetNormalizedPosition(const Vector2& v) {
    SetNormalizedPositionOnAxis(v.x, 0);
    SetNormalizedPositionOnAxis(v.y, 1);
}

// The inverse of NormalizedOnAxis: it finds where the content's lower edge belongs and shifts the
// local position by the difference. It moves the content even on an axis that does not scroll by
// dragging.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content) return;
    UpdateBounds();
    float hiddenLength = bounds_->content.Size()[axis] - bounds_->view.Size()[axis];
    float contentMin = bounds_->view.min[axis] - value * hiddenLength;
    Vector3 local = content->GetNode()->LocalPosition();
    float newLocal = local[axis] + contentMin - bounds_->content.min[axis];
    // A smaller difference is dropped together with the reset of the velocity, so setting the
    // value the content already has does not stop its motion.
    if (std::fabs(local[axis] - newLocal) > 0.01f) {
        local[axis] = newLocal;
        content->GetNode()->SetLocalPosition(local);
        motion_->velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
    Scrollbar* bars[2] = {horizontalScrollbar_.Get(), verticalScrollbar_.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float contentSize = bounds_->content.Size()[axis];
        // The handle shows the visible share and shrinks while the content is over-stretched: a
        // view of 300 on a content of 600 gives 0.5, and 0.4 with an offset of 60.
        bar->SetSize(contentSize > 0.0f
                         ? Mathf::Clamp01((bounds_->view.Size()[axis] - std::fabs(offset[axis])) / contentSize)
                         : 1.0f);
        bar->SetValue(NormalizedOnAxis(axis));
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    UpdateBounds();
    // Unscaled time keeps the scrolling alive while the game's time is slowed or stopped.
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    if (dt > 0.0f) {
        if (!motion_->dragging && (offset != Vector2(0, 0) || motion_->velocity != Vector2(0, 0))) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = motion_->velocity[axis];
                    // Springs towards the edge. SmoothDamp takes the speed along from frame to
                    // frame, and the last crawl below 1 unit per second is cut off.
                    position[axis] =
                        Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    motion_->velocity[axis] = speed;
                } else if (inertia_) {
                    // Raising the rate to the power of dt makes the slowdown independent of the
                    // frame rate: with a rate of 0.1, a velocity of 1000 is down to 100 after one
                    // second. It would only ever approach zero, hence the cut-off.
                    motion_->velocity[axis] *= std::pow(decelerationRate_, dt);
                    if (std::fabs(motion_->velocity[axis]) < 1.0f) motion_->velocity[axis] = 0.0f;
                    position[axis] += motion_->velocity[axis] * dt;
                } else {
                    motion_->velocity[axis] = 0.0f;
                }
            }
            // The bounds are still those from before the move, so the planned movement is passed
            // as the delta.
            if (movementType_ == MovementType::Clamped)
                position += CalculateOffset(position - content->AnchoredPosition());
            SetContentAnchoredPosition(position);
        }
        // While dragging, the velocity follows the pointer so that the content coasts on when let
        // go. It is blended to smooth out jerks: a frame of 0.02 s counts for 0.2, one of 0.1 s or
        // longer replaces the old value.
        if (motion_->dragging && inertia_) {
            Vector2 newVelocity = (content->AnchoredPosition() - motion_->prevPosition) / dt;
            motion_->velocity = glm::mix(motion_->velocity, newVelocity, Mathf::Clamp01(dt * 10.0f));
        }
    }
    // A resized view or content counts as a change too, since it alters the normalized position.
    bool moved = bounds_->view != motion_->prevViewBounds || bounds_->content != motion_->prevContentBounds ||
                 content->AnchoredPosition() != motion_->prevPosition;
    if (!motion_->hasPrevious || moved) {
        // The first frame after enabling only takes note of where things are.
        if (motion_->hasPrevious) {
            UpdateScrollbars(offset);
            onValueChanged.Invoke(NormalizedPosition());
        }
        // Noted after the listeners have run, so that a scroll position they set is not reported
        // again in the next frame.
        motion_->prevPosition = content->AnchoredPosition();
        motion_->prevViewBounds = bounds_->view;
        motion_->prevContentBounds = bounds_->content;
        motion_->hasPrevious = true;
    }
}

// Stops a coasting content; an elastic one beyond its edge is still pulled back by LateUpdate.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    motion_->velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content_) return;
    UpdateBounds();
    // The start is kept in the view's space because the content's own moves along with the drag.
    motion_->pointerStartLocalCursor = ViewRect().ScreenPointToLocalPoint(eventData.position).value_or(Vector2(0, 0));
    motion_->contentStartPosition = content_->AnchoredPosition();
    motion_->dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!motion_->dragging || !IsActiveAndEnabled() || !content_) return;
    auto local = ViewRect().ScreenPointToLocalPoint(eventData.position);
    if (!local) return;
    UpdateBounds();
    // Counted from the start of the drag rather than from the last event, so rounding and edge
    // corrections do not add up.
    Vector2 position = motion_->contentStartPosition + (*local - motion_->pointerStartLocalCursor);
    Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    // First goes back to the edge, where a clamped content stops. An elastic one is then let past
    // it by the damped amount: an offset of -100 in a view of 200 ends about 43 beyond the edge.
    position += offset;
    if (movementType_ == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], bounds_->view.Size()[axis]);
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    motion_->dragging = false;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    // Has to come before the Reset, while the old bar can still be reached to remove its listener.
    // Both bars are unlinked because LinkScrollbars attaches both again.
    UnlinkScrollbars();
    horizontalScrollbar_.Reset(scrollbar);
    if (IsActiveAndEnabled()) LinkScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    UnlinkScrollbars();
    verticalScrollbar_.Reset(scrollbar);
    if (IsActiveAndEnabled()) LinkScrollbars();
}

// Call it only with nothing linked: it overwrites the stored listener ids, and a listener whose id
// is lost cannot be removed. The listeners capture `this`, so they must be gone before the
// component is.
void ScrollRect::LinkScrollbars() {
    if (Scrollbar* bar = horizontalScrollbar_.Get())
        motion_->horizontalListener =
            bar->onValueChanged.AddListener([this](float v) { SetHorizontalNormalizedPosition(v); });
    if (Scrollbar* bar = verticalScrollbar_.Get())
        motion_->verticalListener =
            bar->onValueChanged.AddListener([this](float v) { SetVerticalNormalizedPosition(v); });
}

// An id of 0 stands for no listener, which makes a second call harmless; a bar that no longer
// exists is passed over.
void ScrollRect::UnlinkScrollbars() {
    if (Scrollbar* bar = horizontalScrollbar_.Get(); bar && motion_->horizontalListener)
        bar->onValueChanged.RemoveListener(motion_->horizontalListener);
    if (Scrollbar* bar = verticalScrollbar_.Get(); bar && motion_->verticalListener)
        bar->onValueChanged.RemoveListener(motion_->verticalListener);
    motion_->horizontalListener = motion_->verticalListener = 0;
}

void ScrollRect::OnEnable() {
    LinkScrollbars();
    // Makes the next LateUpdate take note of the layout without raising a change event.
    motion_->hasPrevious = false;
}

void ScrollRect::OnDisable() {
    UnlinkScrollbars();
    // Ends a drag cut short by disabling, so that the content neither follows the pointer nor
    // coasts when enabled again.
    motion_->dragging = false;
    motion_->velocity = {0, 0};
}

}  // namespace engine::ui
