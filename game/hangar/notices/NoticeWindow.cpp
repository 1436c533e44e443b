/*
 * Drives a notice through the animator on its node; until PrepareAnimator has stored one, showing
 * and hiding just switch the node.
 */
#include "game/hangar/notices/NoticeWindow.h"

void NoticeWindow::PrepareAnimator() {
    if (auto* animator = GetNode()->GetComponent<IElementAnimator>()) {
        // Held as a component reference, which Animator casts back to the interface.
        _animator.Reset(dynamic_cast<engine::Component*>(animator));
        animator->Init(false);
    }
}

IElementAnimator* NoticeWindow::Animator() const {
    return dynamic_cast<IElementAnimator*>(_animator.Get());
}

void NoticeWindow::ShowWindow() {
    if (IElementAnimator* animator = Animator())
        animator->Show();
    else
        GetNode()->SetActive(true);
}

void NoticeWindow::HideWindow() {
    if (IElementAnimator* animator = Animator())
        animator->Hide(nullptr);
    else
        GetNode()->SetActive(false);
}
