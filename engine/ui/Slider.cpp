/*
 * Turns pointer positions and code-set values into one stored value, and that value into anchors
 * for the fill and handle. A press or drag becomes a fraction along the axis in UpdateDrag, then
 * passes through SetNormalizedValue to Set, which alone writes the value. Changes to the range or
 * rounding send the current value through Set again, so it is refitted by the same rules.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Node.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui {

Slider::Slider(const Slider& other) = default;

int Slider::Axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

float Slider::ClampValue(float v) const {
    float clamped = Mathf::Clamp(v, minValue_, maxValue_);
    return wholeNumbers_ ? std::nearbyint(clamped) : clamped;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    if (clamped == value_) return;
    value_ = clamped;
    // The rectangles move before the event runs, so a listener sees them already at the new value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value still fits, yet its place in the range has moved, so the
    // anchors are worked out again. With a maximum of 10, lowering the minimum from 0 to -10 takes
    // a value of 5 from fraction 0.5 to 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == wholeNumbers_) return;
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range has no fractions; it reads as the start.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, v));
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_.Reset(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_.Reset(rect);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = Axis();
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 min(0, 0), max(1, 1);
        // Reversed directions grow from the far end: at fraction 0.25, RightToLeft anchors the
        // fill from 0.75 to 1 and the handle at 0.75.
        if (Reversed())
            min[axis] = 1.0f - n;
        else
            max[axis] = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 min(0, 0), max(1, 1);
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The handle's parent is measured rather than the handle, which itself moves with the value.
    RectTransform* area = handleRect_ ? handleRect_->ParentRect() : nullptr;
    if (!area && fillRect_) area = fillRect_->ParentRect();
    if (!area) area = &RectTransform::Of(*GetNode());
    int axis = Axis();
    Rect rect = area->GetRect();
    if (rect.Size()[axis] <= 0.0f) return;
    auto local = area->ScreenPointToLocalPoint(eventData.position);
    if (!local) return;
    // With an area starting at -50 and 200 long, a local position of 0 gives 0.25, or 0.75 when
    // reversed. Positions beyond the ends clamp to them.
    float v = Mathf::Clamp01(((*local)[axis] - rect.Position()[axis]) / rect.Size()[axis]);
    SetNormalizedValue(Reversed() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // A slider follows the finger from the first pixel.
    eventData.useDragThreshold = false;
}

}  // namespace engine::ui
