/*
 * Keeps one shared popup that Show finds or creates, reveals, and gives a routine that hides it
 * later. Hiding leaves the instance in place, so the next Show reuses it. Without an animator the
 * popup's node is simply switched on and off.
 */
#include "game/interface/WaitPopup.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "game/interface/IElementAnimator.h"

ENGINE_REGISTER_COMPONENT(WaitPopup)

void WaitPopup::GenerateWindow() {
    if (instance) return;
    instance.Reset(engine::FindObjectOfType<WaitPopup>(true));
    if (!instance)
        if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
            instance.Reset(copy->GetComponentInChildren<WaitPopup>(true));
    if (!instance) return;
    auto* found = instance->GetNode()->GetComponent<IElementAnimator>();
    // The reference stores a component, so the interface is cast across here and cast back in
    // Animator.
    instance->animator.Reset(dynamic_cast<engine::Component*>(found));
    if (found) found->Init(false);
}

IElementAnimator* WaitPopup::Animator() const {
    return dynamic_cast<IElementAnimator*>(animator.Get());
}

void WaitPopup::Show(float hideDelay) {
    GenerateWindow();
    WaitPopup* popup = instance.Get();
    if (!popup) return;
    // Restarts the delay: shows of 5 seconds at times 0 and 3 hide the popup at 8, not at 5.
    popup->StopRoutine(*popup->_autoHide);
    if (IElementAnimator* a = popup->Animator())
        a->Show();
    else
        popup->GetNode()->SetActive(true);
    popup->_autoHide = popup->StartRoutine(popup->HideAfter(hideDelay));
}

void WaitPopup::Hide() {
    WaitPopup* popup = instance.Get();
    if (!popup) return;
    popup->StopRoutine(*popup->_autoHide);
    if (IElementAnimator* a = popup->Animator())
        a->Hide(nullptr);
    else
        popup->GetNode()->SetActive(false);
}

engine::Routine WaitPopup::HideAfter(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    Hide();
}

void WaitPopup::OnDestroy() {
    // Another copy being destroyed must not clear the shared reference.
    if (instance.Get() == this) instance.Reset();
}
