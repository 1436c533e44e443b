/*
 * Passes pointer events on a card to the RotateScroll that registered itself through Init, and
 * without one forwards nothing. The press position is remembered so that OnPointerClick can judge
 * how far the pointer moved.
 */
#include "game/interface/RotateScrollElement.h"

#include "engine/core/Node.h"
#include "engine/ui/PointerEventData.h"
#include "game/interface/RotateScroll.h"

ENGINE_REGISTER_COMPONENT(RotateScrollElement)

RotateScrollElement::RotateScrollElement(const RotateScrollElement&) = default;

void RotateScrollElement::SetTargetSelf() {
    if (_run->scroll) _run->scroll->SetTargetCard(GetNode());
}

void RotateScrollElement::OnPointerClick(engine::ui::PointerEventData& eventData) {
    const engine::Vector3 position(eventData.position.x, eventData.position.y, 0.0f);
    // Pressed at (100, 100) and clicked at (103, 104), the distance is 5, which is not below the
    // default of 5, so OnClick isn't raised.
    if (glm::length(position - _run->pointerDownPosition) < ClickSensetive) OnClick.Invoke();
}

void RotateScrollElement::OnDrag(engine::ui::PointerEventData& eventData) {
    if (_run->scroll) _run->scroll->OnDrag(eventData);
}

void RotateScrollElement::OnPointerDown(engine::ui::PointerEventData& eventData) {
    _run->pointerDownPosition = engine::Vector3(eventData.position.x, eventData.position.y, 0.0f);
    if (_run->scroll) _run->scroll->OnPointerDown(eventData);
}

void RotateScrollElement::OnPointerUp(engine::ui::PointerEventData& eventData) {
    if (_run->scroll) _run->scroll->OnPointerUp(eventData);
}

void RotateScrollElement::OnEndDrag(engine::ui::PointerEventData& eventData) {
    if (_run->scroll) _run->scroll->OnEndDrag(eventData);
}

void RotateScrollElement::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    if (_run->scroll) _run->scroll->OnBeginDrag(eventData);
}
