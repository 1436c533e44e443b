#include "engine/ui/ScrollRect.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// How far an over-stretched elastic content follows the pointer: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      onValueChanged(other.onValueChanged),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      horizontalScrollbar_(other.horizontalScrollbar_),
      verticalScrollbar_(other.verticalScrollbar_) {}

void ScrollRect::SetContent(RectTransform* content) {
    content_.Reset(content);
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_.Reset(viewport);
}

RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport_.Get()) return *view;
    return RectTransform::Of(*GetNode());
}

void ScrollRect::UpdateBounds() const {
    RectTransform& view = ViewRect();
    Rect viewRect = view.GetRect();
    viewBounds_ = {viewRect.Min(), viewRect.Max()};
    RectTransform* content = content_.Get();
    if (!content) {
        contentBounds_ = {};
        return;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vector2 min(inf, inf), max(-inf, -inf);
    for (const Vector3& corner : content->GetWorldCorners()) {
        Vector2 p(view.GetNode()->InverseTransformPoint(corner));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // A content smaller than the view counts as filling it, placed by its pivot.
    Vector2 size = max - min, centre = (min + max) * 0.5f;
    Vector2 excess = viewBounds_.Size() - size;
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0.0f) {
            centre[axis] -= excess[axis] * (content->Pivot()[axis] - 0.5f);
            size[axis] = viewBounds_.Size()[axis];
        }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0, 0);
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal_) {
        float maxOffset = viewBounds_.max.x - max.x;
        float minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        float maxOffset = viewBounds_.max.y - max.y;
        float minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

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
    float contentSize = contentBounds_.Size()[axis], viewSize = viewBounds_.Size()[axis];
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewBounds_.min[axis] > contentBounds_.min[axis] ? 1.0f : 0.0f;
    return (viewBounds_.min[axis] - contentBounds_.min[axis]) / (contentSize - viewSize);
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

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* content = content_.Get();
    if (!content) return;
    UpdateBounds();
    float hiddenLength = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    float contentMin = viewBounds_.min[axis] - value * hiddenLength;
    Vector3 local = content->GetNode()->LocalPosition();
    float newLocal = local[axis] + contentMin - contentBounds_.min[axis];
    if (std::fabs(local[axis] - newLocal) > 0.01f) {
        local[axis] = newLocal;
        content->GetNode()->SetLocalPosition(local);
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
    Scrollbar* bars[2] = {horizontalScrollbar_.Get(), verticalScrollbar_.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float contentSize = contentBounds_.Size()[axis];
        bar->SetSize(contentSize > 0.0f
                         ? Mathf::Clamp01((viewBounds_.Size()[axis] - std::fabs(offset[axis])) / contentSize)
                         : 1.0f);
        bar->SetValue(NormalizedOnAxis(axis));
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* content = content_.Get();
    if (!content) return;
    UpdateBounds();
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    if (dt > 0.0f) {
        if (!dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = velocity_[axis];
                    position[axis] =
                        Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity_, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    velocity_[axis] *= std::pow(decelerationRate_, dt);
                    if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0.0f;
                }
            }
            if (movementType_ == MovementType::Clamped)
                position += CalculateOffset(position - content->AnchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            Vector2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
            velocity_ = glm::mix(velocity_, newVelocity, Mathf::Clamp01(dt * 10.0f));
        }
    }
    bool moved = viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
                 content->AnchoredPosition() != prevPosition_;
    if (!hasPrevious_ || moved) {
        // The first frame after enabling only takes note of where things are.
        if (hasPrevious_) {
            UpdateScrollbars(offset);
            onValueChanged.Invoke(NormalizedPosition());
        }
        prevPosition_ = content->AnchoredPosition();
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        hasPrevious_ = true;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content_) return;
    UpdateBounds();
    pointerStartLocalCursor_ = ViewRect().ScreenPointToLocalPoint(eventData.position).value_or(Vector2(0, 0));
    contentStartPosition_ = content_->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !IsActiveAndEnabled() || !content_) return;
    auto local = ViewRect().ScreenPointToLocalPoint(eventData.position);
    if (!local) return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (*local - pointerStartLocalCursor_);
    Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewBounds_.Size()[axis]);
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    UnlinkScrollbars();
    horizontalScrollbar_.Reset(scrollbar);
    if (IsActiveAndEnabled()) LinkScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    UnlinkScrollbars();
    verticalScrollbar_.Reset(scrollbar);
    if (IsActiveAndEnabled()) LinkScrollbars();
}

void ScrollRect::LinkScrollbars() {
    if (Scrollbar* bar = horizontalScrollbar_.Get())
        horizontalListener_ = bar->onValueChanged.AddListener([this](float v) { SetHorizontalNormalizedPosition(v); });
    if (Scrollbar* bar = verticalScrollbar_.Get())
        verticalListener_ = bar->onValueChanged.AddListener([this](float v) { SetVerticalNormalizedPosition(v); });
}

void ScrollRect::UnlinkScrollbars() {
    if (Scrollbar* bar = horizontalScrollbar_.Get(); bar && horizontalListener_)
        bar->onValueChanged.RemoveListener(horizontalListener_);
    if (Scrollbar* bar = verticalScrollbar_.Get(); bar && verticalListener_)
        bar->onValueChanged.RemoveListener(verticalListener_);
    horizontalListener_ = verticalListener_ = 0;
}

void ScrollRect::OnEnable() {
    LinkScrollbars();
    hasPrevious_ = false;
}

void ScrollRect::OnDisable() {
    UnlinkScrollbars();
    dragging_ = false;
    velocity_ = {0, 0};
}

}  // namespace engine::ui
