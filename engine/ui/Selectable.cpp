/*
 * Keeps the pressed and inside flags of a widget up to date from pointer events and hands a press
 * on to the event system as a selection.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

Selectable::Selectable(const Selectable& other) = default;

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(*GetNode());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_.Reset(graphic);
}

void Selectable::Select() {
    EventSystem::Get().SetSelected(GetNode());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) Select();
    // The press is noted even when interaction is forbidden; only the selection depends on it.
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

void Selectable::OnDisable() {
    // Clearing both here keeps a widget disabled in the middle of a press from coming back still
    // marked as pressed.
    pointerDown_ = false;
    pointerInside_ = false;
}

}  // namespace engine::ui
