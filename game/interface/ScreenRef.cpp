/*
 * Pairs a weak component reference with a plain screen pointer; the forwarded calls go through
 * Get, which gives the pointer out only while the component lives.
 */
#include "game/interface/ScreenRef.h"

#include "game/interface/AbstractPopup.h"

namespace Korvalde::UI {

ScreenRef::ScreenRef(IScreen* screen) {
    // A null screen fails the cast too and leaves the reference unset.
    auto* component = dynamic_cast<engine::Component*>(screen);
    if (!component) return;
    component_.Reset(component);
    screen_ = screen;
    type_ = component->Type().type;
    set_ = true;
    // The kind is copied now, since the screen cannot be asked once its object is destroyed.
    popup_ = screen->IsPopup();
    panel_ = screen->IsPanel();
    popupFamily_ = dynamic_cast<AbstractPopup*>(screen) != nullptr;
}

IScreen* ScreenRef::Get() const {
    return component_.Get() ? screen_ : nullptr;
}

bool ScreenRef::IsGone() const {
    return set_ && !component_.Get();
}

bool ScreenRef::operator==(const ScreenRef& other) const {
    // Two empty or dead references are unequal, and a dead one is unequal even to itself.
    return Get() != nullptr && Get() == other.Get();
}

void ScreenRef::Show(const ScreenArgs& args) const {
    if (IScreen* s = Get()) s->Show(args);
}

void ScreenRef::Return() const {
    if (IScreen* s = Get()) s->Return();
}

void ScreenRef::Hide(std::function<void()> onHideCallback) const {
    if (IScreen* s = Get())
        s->Hide(std::move(onHideCallback));
    else if (onHideCallback)
        onHideCallback();
}

void ScreenRef::OnBackPressed() const {
    if (IScreen* s = Get()) s->OnBackPressed();
}

}  // namespace Korvalde::UI
