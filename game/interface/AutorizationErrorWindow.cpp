/*
 * Keeps the two actions given to Show and runs the chosen one after the window has hidden, through
 * the node's animator if Init found one, otherwise by switching the node off.
 */
#include "game/interface/AutorizationErrorWindow.h"

#include "engine/core/Node.h"
#include "game/interface/IElementAnimator.h"

ENGINE_REGISTER_COMPONENT(AutorizationErrorWindow)

AutorizationErrorWindow::AutorizationErrorWindow(const AutorizationErrorWindow&) = default;

IElementAnimator* AutorizationErrorWindow::Animator() const {
    return dynamic_cast<IElementAnimator*>(animator.Get());
}

void AutorizationErrorWindow::Init() {
    auto* found = GetNode()->GetComponent<IElementAnimator>();
    // Held as a component reference; Animator() casts it back to the interface at each use and
    // gives null when nothing was bound.
    animator.Reset(dynamic_cast<engine::Component*>(found));
    if (!found) return;
    found->Init(false);
    found->InstantHide();
}

void AutorizationErrorWindow::Show(std::function<void()> agree, std::function<void()> disagree) {
    onAgree = std::move(agree);
    onDisagree = std::move(disagree);
    if (IElementAnimator* a = Animator())
        a->Show();
    else
        GetNode()->SetActive(true);
}

void AutorizationErrorWindow::HideWith(const std::function<void()>& action) {
    if (IElementAnimator* a = Animator()) {
        // The action runs when the hide animation ends.
        a->OnHide(action);
        // The action is already registered through OnHide, so passing it here as well could run it
        // twice.
        a->Hide(nullptr);
        return;
    }
    GetNode()->SetActive(false);
    if (action) action();
}
