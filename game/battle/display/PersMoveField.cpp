/*
 * Receives the touches of a larger area and passes them on to the stick. A press first moves the
 * stick to the finger, then initialises it, then hands it the same event; drags are forwarded
 * unchanged, and a release also hides the stick. Without a stick the pointer handlers do nothing.
 */
#include "game/battle/display/PersMoveField.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/PersMove.h"

ENGINE_REGISTER_COMPONENT(PersMoveField)

void PersMoveField::Start() {
    MoveTransform();
}

// The stick's transform is looked up on first need and then kept; null while there is no stick or
// it has no transform.
engine::ui::RectTransform* PersMoveField::MoveTransform() {
    // A touch may come before the area's first frame.
    if (!*_moveTransform && PersMove)
        _moveTransform = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Find(*PersMove->GetNode()));
    return _moveTransform->Get();
}

void PersMoveField::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (!PersMove) return;
    if (engine::ui::RectTransform* stick = MoveTransform()) {
        // Overlay world coordinates are screen pixels.
        engine::Node* node = stick->GetNode();
        node->SetPosition({eventData.position.x, eventData.position.y, node->Position().z});
    }
    // Init has to come before the press is passed on: it sets the rest point and travel from which
    // the press works out its direction, and starts the fade in.
    PersMove->Init();
    PersMove->OnPointerDown(eventData);
}

void PersMoveField::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    if (PersMove) PersMove->OnBeginDrag(eventData);
}

void PersMoveField::OnDrag(engine::ui::PointerEventData& eventData) {
    if (PersMove) PersMove->OnDrag(eventData);
}

// The end of a drag and the lift of the finger both release and hide the stick. If both arrive for
// one touch, the second Hide replaces the running fade with one from the current colour.
void PersMoveField::OnEndDrag(engine::ui::PointerEventData& eventData) {
    if (!PersMove) return;
    PersMove->OnEndDrag(eventData);
    PersMove->Hide();
}

void PersMoveField::OnPointerUp(engine::ui::PointerEventData& eventData) {
    if (!PersMove) return;
    PersMove->OnPointerUp(eventData);
    PersMove->Hide();
}

void PersMoveField::OnStateChanged(bool state) {
    if (MyImage) MyImage->SetRaycastTarget(!state);
}
