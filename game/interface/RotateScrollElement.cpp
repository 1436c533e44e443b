#include "game/interface/RotateScrollElement.h"

#include "engine/core/Node.h"
#include "engine/ui/PointerEventData.h"
#include "game/interface/RotateScroll.h"

ENGINE_REGISTER_COMPONENT(RotateScrollElement)

void RotateScrollElement::SetTargetSelf() {
    if (_scroll) _scroll->SetTargetCard(GetNode());
}

void RotateScrollElement::OnPointerClick(engine::ui::PointerEventData& eventData) {
    const engine::Vector3 position(eventData.position.x, eventData.position.y, 0.0f);
    if (glm::length(position - _pointerDownPosition) < ClickSensetive) OnClick.Invoke();
}

void RotateScrollElement::OnDrag(engine::ui::PointerEventData& eventData) {
    if (_scroll) _scroll->OnDrag(eventData);
}

void RotateScrollElement::OnPointerDown(engine::ui::PointerEventData& eventData) {
    _pointerDownPosition = engine::Vector3(eventData.position.x, eventData.position.y, 0.0f);
    if (_scroll) _scroll->OnPointerDown(eventData);
}

void RotateScrollElement::OnPointerUp(engine::ui::PointerEventData& eventData) {
    if (_scroll) _scroll->OnPointerUp(eventData);
}

void RotateScrollElement::OnEndDrag(engine::ui::PointerEventData& eventData) {
    if (_scroll) _scroll->OnEndDrag(eventData);
}

void RotateScrollElement::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    if (_scroll) _scroll->OnBeginDrag(eventData);
}
